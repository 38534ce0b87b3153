// Data exchange for edit controls and radio-button groups.
#include "data_exchange.h"

#include "wnd.h"

namespace {

// The class is checked first because the low style bits mean a button type only for buttons. A
// class name cut to fit the buffer still cannot equal "Button".
bool IsRadioButton(HWND control) {
  char className[16];
  if (::GetClassNameA(control, className, sizeof className) == 0) return false;
  if (::lstrcmpiA(className, "Button") != 0) return false;
  const auto type = static_cast<DWORD>(::GetWindowLongPtrA(control, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool StartsGroup(HWND control) {
  return (static_cast<DWORD>(::GetWindowLongPtrA(control, GWL_STYLE)) & WS_GROUP) != 0;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int nIDC) const {
  return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!pDX->m_bSaveAndValidate) {
    ::SetWindowTextA(control, value.c_str());
    return;
  }
  // The length is an upper bound for multibyte text; the copy tells the real one.
  const int bound = ::GetWindowTextLengthA(control);
  // One character more than the bound makes room for the terminating null, which the later resize
  // cuts off again.
  std::string text(static_cast<std::size_t>(bound > 0 ? bound : 0) + 1, '\0');
  const int length = ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  value = std::move(text);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  DDX_Text(pDX, nIDC, value.str());
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!control) return;
  // Stays -1 unless a checked button is found below.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group's first control usually has WS_GROUP itself, so the test runs only after moving on;
  // testing first would end the loop at once.
  do {
    if (IsRadioButton(control)) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      // Counts radio buttons only: with a label between two buttons, the second still has index 1.
      ++index;
    }
    control = ::GetWindow(control, GW_HWNDNEXT);
  } while (control && !StartsGroup(control));
}
