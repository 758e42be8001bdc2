// The launcher window: fixed, shaped from artwork, with the login page view;
// hands over to the game window and takes the player back.
#pragma once

#include "controls/skin_button.h"
#include "launcher/game_window_opener.h"
#include "framework/afx_dialog.h"
#include "shared/ids.h"

class CMyHtmlView;
class CGameViewDlg;

class CLauncherDlg : public CDialogEx, public CGameWindowOpener {
 public:
  CLauncherDlg();
  ~CLauncherDlg() override;

  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OpenGameWindow(CString url) override;

  // For the tests: the parts the launcher owns, and the factor its artwork
  // is drawn at.
  CMyHtmlView* LoginView() const { return m_pLoginView; }
  CGameViewDlg* GameDialog() const { return m_pGameDlg; }
  int ArtworkScale() const { return m_nScale; }

 protected:
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  LRESULT OnNcHitTest(CPoint point);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnBtnClose();
  void OnBtnMinimize();
  LRESULT OnReturnToLogin(WPARAM wParam, LPARAM lParam);
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

  // The factor for a monitor of `dpi` whose work area is `work`.
  int ScaleFor(UINT dpi, const RECT& work) const;
  // Artwork, shape, buttons and login view at `factor`.
  void LayOut(int factor);
  void ShapeFromMask();
  CSkinButton& CaptionButtonOf(UINT id);
  void SetUpCaptionButtons();
  void PlaceCaptionButtons();
  void CreateLoginView();
  void PlaceLoginView();

  HICON m_hIcon;
  CSkinButton m_btnMinimize;
  CSkinButton m_btnClose;
  CMyHtmlView* m_pLoginView;
  CGameViewDlg* m_pGameDlg;
  CBitmap m_bmpBackground;
  CBitmap m_bmpScaled;  // the background at m_nScale, when that is not 1
  int m_nScale = 1;
};
