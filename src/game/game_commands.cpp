// The game window's commands: its title-bar buttons, the tools menu, the
// notification-area icon and its menu, and the way back to the login page.
#include <cstring>

#include "browser/html_view.h"
#include "framework/afx_winapp.h"
#include "game/cache_cleaner.h"
#include "game/game_view_dlg.h"
#include "game/my_html_view2.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell_execute.h"
#include "shared/window_handlers.h"

namespace {

constexpr const char* kLeaveQuestion = "正在游戏中，确认退出？";
constexpr const char* kCacheCleared = "缓存清理完毕！";
constexpr const char* kNotice = "提示";
constexpr UINT kMenuFlags = 0x40;  // TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, left button

}  // namespace

void CGameViewDlg::OnBtnMinimize() { MinimizeToTaskbar(*this); }

void CGameViewDlg::OnBtnMaximize() {
  CRect rc;
  GetWindowRect(&rc);
  if (rc.Height() == m_nInitHeight && rc.Width() == m_nInitWidth) {
    ShowWindow(SW_SHOWMAXIMIZED);
    SetMaximizeIcons(kRestoreIcons);
  } else {
    ShowWindow(SW_SHOWNORMAL);
    SetMaximizeIcons(kMaximizeIcons);
  }
  UpdateWindow();
}

bool CGameViewDlg::ConfirmLeave() {
  if (MessageBox(kLeaveQuestion, kNotice, MB_YESNO) != IDYES) return false;
  return m_pLauncher != nullptr && m_pLauncher->GetSafeHwnd() != nullptr;
}

// After the send this object no longer exists: nothing of it may be touched.
// Every way back (the close button, WM_CLOSE, the tray's exit) leaves no icon
// behind in the notification area.
void CGameViewDlg::ReturnToLogin() {
  if (m_bInTray) RemoveTrayIcon();
  OutputDebugStringA("getHwnd don't null");
  ::SendMessageA(m_pLauncher->GetSafeHwnd(), WM_RETURN_TO_LOGIN, 0, 0);
}

void CGameViewDlg::OnBtnClose() {
  if (!ConfirmLeave()) return;
  ReturnToLogin();
}

void CGameViewDlg::OnBtnToTray() {
  m_nid = NOTIFYICONDATAA{};
  m_nid.cbSize = kNotifyIconDataASize;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = kTrayIconId;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON;
  m_nid.uCallbackMessage = WM_TRAY_NOTIFY;
  // The size the notification area draws at (16 at 100 %, 32 at 200 %),
  // which icon 128 has drawn for it; a large icon shrunk there is a blot.
  if (m_hTrayIcon) ::DestroyIcon(m_hTrayIcon);
  m_hTrayIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_APP), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                LR_DEFAULTCOLOR));
  m_nid.hIcon = m_hTrayIcon ? m_hTrayIcon : m_hIcon;
  // Hidden without an icon that shows, the window could not be brought back:
  // where nothing shows the icon it stays on the taskbar, minimised.
  bool iconShown = Shell_NotifyIconA(NIM_ADD, &m_nid) != FALSE;
  m_bInTray = iconShown;
  ShowWindow(SW_MINIMIZE);
  if (iconShown) ShowWindow(SW_HIDE);
}

// The shell came back (Explorer restarted) with an empty notification area:
// the icon is put back, or, where nothing shows it now, the window comes back
// minimised to the taskbar, as a to-tray without an icon leaves it.
LRESULT CGameViewDlg::OnTaskbarCreated(WPARAM, LPARAM) {
  if (!m_bInTray) return 0;
  if (Shell_NotifyIconA(NIM_ADD, &m_nid)) return 0;
  m_bInTray = false;
  ShowWindow(SW_SHOWMINIMIZED);
  return 0;
}

void CGameViewDlg::RemoveTrayIcon() {
  Shell_NotifyIconA(NIM_DELETE, &m_nid);
  m_bInTray = false;
}

void CGameViewDlg::RestoreFromTray() {
  RemoveTrayIcon();
  SetMaximizeIcons(kMaximizeIcons);
  ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow();
}

LRESULT CGameViewDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  if (lParam == WM_LBUTTONDOWN) {
    RestoreFromTray();
  } else if (lParam == WM_RBUTTONDOWN) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, ID_TRAY_RESTORE, "还原");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, ID_TRAY_EXIT, "退出");
    POINT at;
    ::GetCursorPos(&at);
    ::TrackPopupMenu(menu, kMenuFlags, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
  }
  return 0;
}

void CGameViewDlg::OnBtnTools() {
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenuA(menu, MF_STRING, ID_GAME_REFRESH, "刷新");
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING, ID_GAME_CLEAR_CACHE, "清理缓存");
  CRect rc;
  GetDlgItem(IDC_GAME_TOOLS)->GetWindowRect(&rc);
  ::TrackPopupMenu(menu, kMenuFlags, rc.left, rc.bottom, 0, m_hWnd, &rc);
  ::DestroyMenu(menu);
}

void CGameViewDlg::OnBtnLink() { ::ShellExecuteA(m_hWnd, nullptr, "", nullptr, nullptr, SW_SHOWNORMAL); }

BOOL CGameViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_GAME_REFRESH:
      m_pGameView->m_pBrowserApp->Refresh();
      break;
    case ID_GAME_CLEAR_CACHE:
      ClearBrowserCache();
      MessageBox(kCacheCleared, kNotice, MB_OK);
      break;
    case ID_TRAY_RESTORE:
      RestoreFromTray();
      break;
    case ID_TRAY_EXIT:
      if (ConfirmLeave()) {
        RemoveTrayIcon();
        ReturnToLogin();
      }
      return TRUE;
    default:
      break;
  }
  CDialogEx::OnCommand(wParam, lParam);
  return TRUE;
}
