// Menu wrappers handed out by handle.
#include "menu.h"

#include <map>

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  // Menus belong to windows of the thread that asks, so each thread keeps its own wrappers.
  thread_local std::map<HMENU, CMenu> wrappers;
  CMenu& menu = wrappers[hMenu];
  menu.m_hMenu = hMenu;
  return &menu;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
