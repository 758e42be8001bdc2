// The game window: a borderless, resizable window with its own painted title
// bar and buttons, and the game page below it.
#pragma once

#include "controls/skin_button.h"
#include "platform/framework/dialog.h"
#include "platform/shell/notify_icon.h"

class CLauncherDlg;
class CMyHtmlView2;

inline constexpr UINT IDD_GAMEVIEW_DIALOG = 159;
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 1001;
inline constexpr UINT ID_GAME_REFRESH = 2026;
inline constexpr UINT ID_GAME_CLEAR_CACHE = 2027;
inline constexpr UINT ID_TRAY_RESTORE = 2030;
inline constexpr UINT ID_TRAY_EXIT = 2031;

inline constexpr UINT IDC_GAME_SITE = 1000;
inline constexpr UINT IDC_GAME_RECHARGE = 1001;
inline constexpr UINT IDC_GAME_FORUM = 1002;
inline constexpr UINT IDC_GAME_SERVICE = 1003;
inline constexpr UINT IDC_GAME_TOOLS = 1004;
inline constexpr UINT IDC_GAME_MINIMIZE = 1005;
inline constexpr UINT IDC_GAME_CLOSE = 1006;
inline constexpr UINT IDC_GAME_MAXIMIZE = 1007;
inline constexpr UINT IDC_GAME_TOTRAY = 1008;
inline constexpr UINT IDC_GAME_LOGO = 1012;

class CGameViewDlg : public CDialogEx {
 public:
  CGameViewDlg();
  ~CGameViewDlg() override;

  static const CRuntimeClass classCGameViewDlg;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCGameViewDlg; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  CSkinButton m_btnLogo;
  CSkinButton m_btnClose;
  CSkinButton m_btnMinimize;
  CSkinButton m_btnMaximize;
  CSkinButton m_btnToTray;
  CSkinButton m_btnSite;
  CSkinButton m_btnRecharge;
  CSkinButton m_btnForum;
  CSkinButton m_btnService;
  CSkinButton m_btnTools;
  NOTIFYICONDATAA m_nid;
  bool m_bInTray = false;  // its icon is in the notification area
  int m_nInitWidth = 0;
  int m_nInitHeight = 0;
  HICON m_hIcon;
  CLauncherDlg* m_pLauncher;
  CMyHtmlView2* m_pGameView;
  CString m_strGameUrl;
  CBitmap m_bmpTitle;
  int m_nTitleHeight = 0;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnBtnMinimize();
  void OnBtnMaximize();
  void OnBtnClose();
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  void OnBtnToTray();
  void OnBtnLink();
  void OnBtnTools();

 private:
  void SetUpButton(CSkinButton& button, UINT id, UINT hotIcon, UINT normalIcon, int x, int y, int cx, int cy);
  void SetMaximizeIcons(UINT hotIcon, UINT normalIcon);
  void RestoreFromTray();
  void RemoveTrayIcon();
  // The confirmed close: true when the player said yes and a launcher is there.
  bool ConfirmLeave();
  void ReturnToLogin();
};
