// The game window: a borderless, resizable window with its own painted title
// bar and buttons, and the game page below it.
#pragma once

#include "controls/skin_button.h"
#include "framework/afx_dialog.h"
#include "platform/shell/notify_icon.h"
#include "shared/ids.h"

class CMyHtmlView2;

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
  HICON m_hTrayIcon = nullptr;  // icon 128 at the notification area's size
  CWnd* m_pLauncher;  // the window it hands the player back to: never owned
  CMyHtmlView2* m_pGameView;
  CString m_strGameUrl;
  CBitmap m_bmpTitle;  // the title strip at m_nChromeScale
  int m_nTitleHeight = 0;
  int m_nChromeScale = 1;  // the factor the title bar's artwork is drawn at
  IconPair m_maximizeLook = kMaximizeIcons;  // the maximise button's icons now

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
  LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
  void OnBtnToTray();
  void OnBtnLink();
  void OnBtnTools();

 private:
  // The title bar's artwork, buttons and page zoom for a monitor of `dpi`.
  void ScaleChrome(UINT dpi);
  void PlaceChildren();
  HICON LoadChromeIcon(UINT id) const;
  void SetButtonIcons(CSkinButton& button, IconPair icons);
  void SetUpButton(CSkinButton& button, UINT id, IconPair icons, int x, int y, int cx, int cy);
  void SetMaximizeIcons(IconPair icons);
  void RestoreFromTray();
  void RemoveTrayIcon();
  // The confirmed close: true when the player said yes and a launcher is there.
  bool ConfirmLeave();
  void ReturnToLogin();
};
