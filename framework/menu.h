// CMenu: a wrapper of a menu handle, as handed out for the window menu.
#pragma once

#include <windows.h>

class CMenu {
 public:
  HMENU m_hMenu = nullptr;

  // A wrapper object for the handle, kept for the rest of the calling thread's life; null for a
  // null handle.
  static CMenu* FromHandle(HMENU hMenu);

  // Appends an item at the end of the menu.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
};
