// The game window: a borderless, resizable window with its own painted title
// bar and buttons, and the game page below it.
#pragma once

#include "controls/skin_button.h"
#include "framework/afx_dialog.h"
#include "platform/shell/notify_icon.h"
#include "shared/ids.h"

class CLauncherDlg;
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
  LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  void OnBtnToTray();
  void OnBtnLink();
  void OnBtnTools();

 private:
  void SetUpButton(CSkinButton& button, UINT id, IconPair icons, int x, int y, int cx, int cy);
  void SetMaximizeIcons(IconPair icons);
  void RestoreFromTray();
  void RemoveTrayIcon();
  // The confirmed close: true when the player said yes and a launcher is there.
  bool ConfirmLeave();
  void ReturnToLogin();
};
