// The owner-drawn icon push button that every button of the launcher and the
// game window is: a backdrop or face, optional edges, the icon (or masked
// bitmap) of the current state, an optional caption and focus rectangle.
#pragma once

#include "framework/afx_controls.h"

class CSkinButton : public CButton {
 public:
  // Image placement relative to the caption (m_nAlign).
  static constexpr BYTE kImageLeft = 0;
  static constexpr BYTE kImageAbove = 1;
  static constexpr BYTE kImageRight = 2;

  // Indices of m_crPalette.
  static constexpr int kFaceHot = 0;
  static constexpr int kTextHot = 1;
  static constexpr int kFaceNormal = 2;
  static constexpr int kTextNormal = 3;
  static constexpr int kFaceFocus = 4;
  static constexpr int kTextFocus = 5;

  // Special normal-icon arguments of SetIcons: derive it from the hot icon.
  static inline const HICON kDeriveGrey = reinterpret_cast<HICON>(static_cast<INT_PTR>(-2));
  static inline const HICON kDeriveDark = reinterpret_cast<HICON>(static_cast<INT_PTR>(-3));

  struct ButtonIcon {
    HICON hIcon;
    DWORD cx;
    DWORD cy;
  };
  struct ButtonBitmap {
    HBITMAP hBitmap;
    DWORD cx;
    DWORD cy;
    HBITMAP hMask;  // monochrome: white where transparent, black where opaque
  };
  struct MenuNotify {
    HWND hWnd;
    UINT nMessage;
    LPARAM lParam;
  };

  CSkinButton();
  ~CSkinButton() override;

  static const CRuntimeClass classCSkinButton;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCSkinButton; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;

  // ---- Operations for the owning windows
  // 0 when done, 1 when an icon's information cannot be read.
  DWORD SetIcons(HICON hotIcon, HICON normalIcon);
  void FitToImage();
  void SetTransparent(BOOL enable);
  void SetBorder(BOOL enable);
  void SetFlatStyle(BOOL flat);
  void SetButtonCursor(UINT cursorId);
  void BrightenHotFace();

  // ---- Setters for the modes no window of the system turns on
  // Copies at most 259 characters; NULL clears the link.
  void SetLink(LPCSTR link);
  // The button owns `menu` from now on (the previous one is destroyed).
  void SetMenu(HMENU menu, HWND owner);
  void SetMenuNotify(HWND hWnd, UINT nMessage, LPARAM lParam);
  // Replaces all images (icons included) with bitmaps and their masks, which
  // the button owns from now on. `normal`/`normalMask` may be NULL. Returns 0
  // when done, 1 when a bitmap's description cannot be read (the button is
  // then left without images, the handles given destroyed).
  DWORD SetBitmaps(HBITMAP hot, HBITMAP hotMask, HBITMAP normal = nullptr, HBITMAP normalMask = nullptr);
  void SetEmbossDisabled(BOOL emboss) { m_bEmbossDisabled = emboss; }
  void SetImageMargin(POINT margin) { m_ptImageMargin = margin; }
  void SetPressShift(POINT shift) { m_ptPressShift = shift; }
  void SetAlign(BYTE align) { m_nAlign = align; }
  void SetFlatFocusRect(BOOL draw) { m_bFlatFocusRect = draw; }
  void SetTrackInactive(BOOL track) { m_bTrackInactive = track; }
  void SetTooltipStyle(DWORD style) { m_dwTipStyle = style; }
  void SetPaletteColour(int index, COLORREF colour);

  // ---- Read-only views, for the owning window and tests
  const ButtonIcon& Icon(int index) const { return m_icons[index]; }
  const ButtonBitmap& Bitmap(int index) const { return m_bitmaps[index]; }
  COLORREF PaletteColour(int index) const { return m_crPalette[index]; }
  BOOL IsHovering() const { return m_bHover; }
  BOOL IsDefault() const { return m_bDefault; }
  BOOL IsCheckMode() const { return m_bCheckMode; }
  BOOL HasBackdrop() const { return m_dcBackdrop.GetSafeHdc() != nullptr; }
  POINT ImageMargin() const { return m_ptImageMargin; }
  HCURSOR ButtonCursor() const { return m_hButtonCursor; }
  const CToolTipCtrl& ToolTip() const { return m_tipCtrl; }

  // New icons from `source` (which stays its owner's), or NULL.
  static HICON DeriveGreyIcon(HICON source);
  static HICON DeriveDarkIcon(HICON source);

 protected:
  // ---- Painting steps (skin_button_paint.cpp)
  virtual void PaintFace(CDC* dc, CRect* rect);
  virtual void PaintEdges(CDC* dc, CRect* rect);
  virtual void PaintIcon(CDC* dc, BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                         BOOL disabled);
  virtual void PaintBitmap(CDC* dc, BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                           BOOL disabled);
  virtual void PaintCaption(CDC* dc, LPCSTR text, const RECT* itemRect, CRect* captionRect, BOOL pressed,
                            BOOL disabled);
  void PaintBackdrop(CDC* dc);
  void PlaceImage(BOOL hasCaption, const RECT* itemRect, CRect* captionRect, BOOL pressed, DWORD imageWidth,
                  DWORD imageHeight, CRect* imageRect);

  // ---- Message handlers
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnKillFocus(CWnd* newWnd);
  void OnMouseMove(UINT flags, CPoint point);
  void OnSysColorChange();
  BOOL OnClicked();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnEnable(BOOL enable);
  void OnCancelMode();
  UINT OnGetDlgCode();
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);

 private:
  void Repaint() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }
  void ClearHover();
  void ReleaseImages();
  void DiscardBackdrop();
  void ResetPalette();
  void Toggle();
  void RunPopupMenu();
  void OpenLink();

  BOOL m_bEmbossDisabled = TRUE;
  POINT m_ptImageMargin{3, 3};
  POINT m_ptPressShift{1, 1};
  BOOL m_bFlat = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bTransparent = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bFocused = FALSE;
  BOOL m_bDisabled = FALSE;
  BOOL m_bDefault = FALSE;
  BOOL m_bCheckMode = FALSE;
  BYTE m_nAlign = kImageLeft;
  BOOL m_bBorder = TRUE;
  BOOL m_bFlatFocusRect = FALSE;
  COLORREF m_crPalette[6] = {};
  HWND m_hMenuOwner = nullptr;
  BOOL m_bMenuOpen = FALSE;
  HMENU m_hPopupMenu = nullptr;
  HCURSOR m_hButtonCursor = nullptr;
  CToolTipCtrl m_tipCtrl;
  CDC m_dcBackdrop;
  CBitmap m_bmpBackdrop;
  // The bitmap m_dcBackdrop held before m_bmpBackdrop. Kept as a handle: the
  // framework's temporary wrapper for it is freed at the next idle time.
  HGDIOBJ m_pOldBackdropBmp = nullptr;
  BOOL m_bTrackInactive = TRUE;
  int m_nCheckState = 0;
  DWORD m_dwTipStyle = 0;
  char m_szLink[260] = {};
  ButtonIcon m_icons[2] = {};
  ButtonBitmap m_bitmaps[2] = {};
  MenuNotify m_menuNotify = {};
};
