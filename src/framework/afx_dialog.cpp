/*
 * Creates dialogs from templates and runs modal ones in a nested message loop. CreateIndirect
 * attaches the object through a creation hook, and AfxDlgProc then turns WM_INITDIALOG into
 * OnInitDialog. DoModal disables the owner and pumps messages until EndDialog clears
 * continueModal_, then enables the owner and destroys the window.
 */
#include "framework/afx_dialog.h"

#include "framework/afx_winapp.h"
#include "platform/resources/resources.h"
#include "platform/user/creation_hook.h"
#include "platform/user/dialog_manager.h"

const MessageMap& CDialog::ThisMessageMap() {
  static const MessageMap map{&CWnd::ThisMessageMap(),
                              {message_map::Command(IDOK, &CDialog::OnCommandOK),
                               message_map::Command(IDCANCEL, &CDialog::OnCommandCancel)}};
  return map;
}

const MessageMap& CDialogEx::ThisMessageMap() {
  static const MessageMap map{&CDialog::ThisMessageMap(), {}};
  return map;
}

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // FALSE leaves the other messages to the dialog manager's default handling.
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
  return dialog ? dialog->OnInitDialog() : TRUE;
}

BOOL CDialog::CreateIndirect(UINT templateId, CWnd* parent) {
  const auto* t = resources::DialogTemplateOf(templateId);
  if (!t) return FALSE;
  // Set before the create call because WM_INITDIALOG is sent during it, and AfxDlgProc finds the
  // dialog by its attached handle.
  user::SetCreationHook([this](HWND hwnd) {
    Attach(hwnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  });
  HWND hwnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), t, parent ? parent->m_hWnd : nullptr, &AfxDlgProc, 0);
  // The hook captures this, so it must not outlive the call.
  user::SetCreationHook(nullptr);
  return hwnd != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDHelp = templateId;
  m_pParentWnd = parent;
  return CreateIndirect(templateId, parent);
}

INT_PTR CDialog::DoModal() {
  CWinApp* app = AfxGetApp();
  CWnd* owner = m_pParentWnd ? m_pParentWnd : (app ? app->m_pMainWnd : nullptr);
  HWND ownerHwnd = owner ? owner->m_hWnd : nullptr;
  // An owner that was already disabled, say by an outer modal dialog, must stay so afterwards.
  bool reenable = ownerHwnd && ::IsWindowEnabled(ownerHwnd);
  if (reenable) ::EnableWindow(ownerHwnd, FALSE);
  // Stays -1 if creation fails or the loop quits before EndDialog.
  modalResult_ = -1;
  continueModal_ = true;
  if (CreateIndirect(m_nIDHelp, CWnd::FromHandle(ownerHwnd))) {
    // OnInitDialog may already have called EndDialog during creation, and then no loop is run.
    if (continueModal_) RunModalLoop();
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  // Enabled before the dialog is destroyed, or activation could pass to another application's
  // window.
  if (reenable) ::EnableWindow(ownerHwnd, TRUE);
  if (m_hWnd) DestroyWindow();
  continueModal_ = false;
  return modalResult_;
}

int CDialog::RunModalLoop() {
  while (continueModal_) {
    // False means WM_QUIT was taken, so it is posted again for the outer loop to end too.
    if (!AfxPumpMessage()) {
      ::PostQuitMessage(0);
      break;
    }
  }
  return modalResult_;
}

void CDialog::EndDialog(int result) {
  // Only the first call in a modal run sets the result.
  if (continueModal_) {
    continueModal_ = false;
    modalResult_ = result;
  }
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

// Keyboard and mouse input goes through the dialog manager; nothing else.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (CWnd::PreTranslateMessage(msg)) return TRUE;
  bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
  bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
  if (!key && !mouse) return FALSE;
  return ::IsDialogMessageA(m_hWnd, msg);
}

