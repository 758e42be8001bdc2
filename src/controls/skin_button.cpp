/*
 * Runs an owner-drawn button with hot and normal images, a hover state and three possible click
 * actions: toggling a check, opening a popup menu or opening a link. Subclassing records the
 * original button type and switches the control to owner drawing; after that the setters and
 * message handlers update shared state and mostly ask for a repaint. Hover exists only in the flat
 * style: mouse movement starts it, and ClearHover ends it from every handler that sees the
 * pointer, focus or activation go. Images and the menu handed to the button belong to it and are
 * freed on replacement or destruction.
 */
#include "controls/skin_button.h"

#include <algorithm>
#include <cstring>

#include "framework/afx_crackers.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell_execute_ex.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/menu.h"

const CRuntimeClass CSkinButton::classCSkinButton{"CSkinButton", &CButton::classCButton};

// The table is built on the first call, so it does not depend on the order in which static objects
// of different source files are set up.
const MessageMap& CSkinButton::ThisMessageMap() {
  using namespace message_map;
  static const MessageMap map{
      &CButton::ThisMessageMap(),
      {SetCursor(&CSkinButton::OnSetCursor), KillFocus(&CSkinButton::OnKillFocus),
       MouseMessage(WM_MOUSEMOVE, &CSkinButton::OnMouseMove), Simple(WM_SYSCOLORCHANGE, &CSkinButton::OnSysColorChange),
       ReflectedCommand(BN_CLICKED, &CSkinButton::OnClicked), Activate(&CSkinButton::OnActivate),
       Enable(&CSkinButton::OnEnable), Simple(WM_CANCELMODE, &CSkinButton::OnCancelMode),
       GetDlgCode(&CSkinButton::OnGetDlgCode), ReflectedCtlColor(&CSkinButton::CtlColor),
       Message(BM_SETSTYLE, &CSkinButton::OnSetStyle), Message(WM_MOUSELEAVE, &CSkinButton::OnMouseLeave),
       Message(BM_SETCHECK, &CSkinButton::OnSetCheck), Message(BM_GETCHECK, &CSkinButton::OnGetCheck)}};
  return map;
}

CSkinButton::CSkinButton() { ResetPalette(); }

CSkinButton::~CSkinButton() {
  // The members' destructors run after this body, and GDI does not delete a bitmap that is still
  // selected into a DC, so the old one goes back first.
  if (m_dcBackdrop.GetSafeHdc() && m_pOldBackdropBmp) m_dcBackdrop.SelectObject(m_pOldBackdropBmp);
  m_pOldBackdropBmp = nullptr;
  ReleaseImages();
  if (m_hButtonCursor) ::DestroyCursor(m_hButtonCursor);
  m_hButtonCursor = nullptr;
  if (m_hPopupMenu) ::DestroyMenu(m_hPopupMenu);
  m_hPopupMenu = nullptr;
  // The members then delete the backdrop bitmap and DC and destroy the tooltip.
}

void CSkinButton::ResetPalette() {
  COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  // Even entries take the system's button face colour, odd ones its text colour.
  for (int i = 0; i < 6; i += 2) {
    m_crPalette[i] = face;
    m_crPalette[i + 1] = text;
  }
}

void CSkinButton::PreSubclassWindow() {
  // The type must be read before ModifyStyle replaces its four bits with BS_OWNERDRAW; from then
  // on m_bDefault is what tells a default button.
  DWORD style = GetStyle() & 0xFFFF;
  if (style & BS_CHECKBOX) m_bCheckMode = TRUE;
  if ((style & 0x0F) == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
  ModifyStyle(0x0F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CSkinButton::PreTranslateMessage(MSG* msg) {
  // The tooltip is made on the first message that comes through here, and starts inactive. Setting
  // a maximum width also lets long text wrap onto several lines.
  if (!m_tipCtrl.GetSafeHwnd()) {
    m_tipCtrl.Create(this, m_dwTipStyle);
    m_tipCtrl.Activate(FALSE);
    m_tipCtrl.SetMaxTipWidth(400);
  }
  if (m_tipCtrl.GetSafeHwnd()) m_tipCtrl.RelayEvent(msg);
  // A double click acts as a second press, so it gives a second BN_CLICKED.
  if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

// ---- Images -------------------------------------------------------------

void CSkinButton::ReleaseImages() {
  for (ButtonIcon& icon : m_icons)
    if (icon.hIcon) ::DestroyIcon(icon.hIcon);
  for (ButtonBitmap& bitmap : m_bitmaps) {
    if (bitmap.hBitmap) ::DeleteObject(bitmap.hBitmap);
    if (bitmap.hMask) ::DeleteObject(bitmap.hMask);
  }
  // Clearing the slots makes a repeated call harmless, which the setters' failure paths and the
  // destructor rely on.
  std::memset(static_cast<void*>(m_icons), 0, sizeof m_icons);
  std::memset(static_cast<void*>(m_bitmaps), 0, sizeof m_bitmaps);
}

namespace {

// The image size counts twice the hot spot (an icon's centre), so an odd
// dimension counts one pixel less.
bool ReadIconSize(HICON icon, DWORD* cx, DWORD* cy) {
  ICONINFO info;
  if (!::GetIconInfo(icon, &info)) return false;
  *cx = info.xHotspot * 2;
  *cy = info.yHotspot * 2;
  // GetIconInfo creates both bitmaps for the caller; without these calls each size query would
  // leak them.
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  return true;
}

}  // namespace

// Returns 0 on success and 1 when an icon cannot be read. Slot 0 is the hot icon and slot 1 the
// normal one. Without a hot icon the images are just cleared, and the normal icon is not taken.
DWORD CSkinButton::SetIcons(HICON hotIcon, HICON normalIcon) {
  ReleaseImages();
  if (hotIcon) {
    m_icons[0].hIcon = hotIcon;
    if (!ReadIconSize(hotIcon, &m_icons[0].cx, &m_icons[0].cy)) {
      ReleaseImages();
      return 1;
    }
    if (normalIcon) {
      // The two kDerive values are markers, not handles. They are replaced before the slot is
      // filled, so ReleaseImages does not get to destroy a marker.
      if (normalIcon == kDeriveDark)
        normalIcon = DeriveDarkIcon(hotIcon);
      else if (normalIcon == kDeriveGrey)
        normalIcon = DeriveGreyIcon(hotIcon);
      m_icons[1].hIcon = normalIcon;
      if (!ReadIconSize(normalIcon, &m_icons[1].cx, &m_icons[1].cy)) {
        ReleaseImages();
        return 1;
      }
    }
  }
  Repaint();
  return 0;
}

DWORD CSkinButton::SetBitmaps(HBITMAP hot, HBITMAP hotMask, HBITMAP normal, HBITMAP normalMask) {
  ReleaseImages();
  if (!hot) {
    // Nothing to own; masks given without a bitmap stay the caller's.
    Repaint();
    return 0;
  }
  // The handles are stored before they are checked, so that ReleaseImages on the failure path
  // frees them all. A normal mask without its bitmap is not taken.
  m_bitmaps[0] = {hot, 0, 0, hotMask};
  m_bitmaps[1] = {normal, 0, 0, normal ? normalMask : nullptr};
  for (ButtonBitmap& b : m_bitmaps) {
    if (!b.hBitmap) continue;
    BITMAP bm;
    // Drawing needs the mask; a bitmap without one is refused.
    if (!b.hMask || !::GetObjectA(b.hBitmap, sizeof bm, &bm)) {
      ReleaseImages();
      return 1;
    }
    b.cx = static_cast<DWORD>(bm.bmWidth);
    b.cy = static_cast<DWORD>(bm.bmHeight);
  }
  Repaint();
  return 0;
}

// The hot image sets the size, an icon before a bitmap; with neither, window and margin stay as
// they are. The -1 position is ignored because of SWP_NOMOVE.
void CSkinButton::FitToImage() {
  DWORD cx = 0, cy = 0;
  if (m_icons[0].hIcon) {
    cx = m_icons[0].cx;
    cy = m_icons[0].cy;
  } else if (m_bitmaps[0].hBitmap) {
    cx = m_bitmaps[0].cx;
    cy = m_bitmaps[0].cy;
  } else {
    return;
  }
  m_ptImageMargin = {0, 0};
  SetWindowPos(nullptr, -1, -1, static_cast<int>(cx), static_cast<int>(cy),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

// ---- Look options -----------------------------------------------------------

void CSkinButton::DiscardBackdrop() {
  // Same order as in the destructor: deselect, then delete. Clearing the old bitmap's pointer
  // keeps a later call from selecting it again.
  if (m_dcBackdrop.GetSafeHdc() && m_pOldBackdropBmp) m_dcBackdrop.SelectObject(m_pOldBackdropBmp);
  m_pOldBackdropBmp = nullptr;
  m_bmpBackdrop.DeleteObject();
  m_dcBackdrop.DeleteDC();
}

void CSkinButton::SetTransparent(BOOL enable) {
  m_bTransparent = enable;
  DiscardBackdrop();
}

void CSkinButton::SetBorder(BOOL enable) { m_bBorder = enable; }

void CSkinButton::SetFlatStyle(BOOL flat) {
  m_bFlat = flat;
  Repaint();
}

void CSkinButton::SetButtonCursor(UINT cursorId) {
  if (m_hButtonCursor) {
    ::DestroyCursor(m_hButtonCursor);
    m_hButtonCursor = nullptr;
  }
  // Loaded without LR_SHARED, so the cursor is the button's own to destroy. If loading fails the
  // handle is null and OnSetCursor falls back to the default cursor.
  m_hButtonCursor = static_cast<HCURSOR>(
      ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(cursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
  Repaint();
}

void CSkinButton::BrightenHotFace() {
  COLORREF face = m_crPalette[kFaceHot];
  int channels[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  int amount = 30;
  // One amount serves all three channels, limited by the brightest, so none passes 255 and their
  // differences remain: (240, 200, 100) gets 15 and becomes (255, 215, 115).
  for (int v : channels) amount = std::min(amount, v + 30 > 255 ? 255 - v : 30);
  m_crPalette[kFaceHot] = RGB(channels[0] + amount, channels[1] + amount, channels[2] + amount);
  Repaint();
}

void CSkinButton::SetPaletteColour(int index, COLORREF colour) {
  if (index < 0 || index >= 6) return;
  m_crPalette[index] = colour;
  Repaint();
}

void CSkinButton::SetLink(LPCSTR link) {
  std::memset(m_szLink, 0, sizeof m_szLink);
  // strncpy adds no null when the link fills the space; the cleared buffer and the spare last byte
  // supply it. A longer link is cut, and a null one leaves no link.
  if (link) std::strncpy(m_szLink, link, sizeof m_szLink - 1);
}

void CSkinButton::SetMenu(HMENU menu, HWND owner) {
  // Setting the same menu again must not destroy it, as it stays in use.
  if (m_hPopupMenu && m_hPopupMenu != menu) ::DestroyMenu(m_hPopupMenu);
  m_hPopupMenu = menu;
  m_hMenuOwner = owner;
}

void CSkinButton::SetMenuNotify(HWND hWnd, UINT nMessage, LPARAM lParam) { m_menuNotify = {hWnd, nMessage, lParam}; }

// ---- Messages ---------------------------------------------------------------

void CSkinButton::ClearHover() {
  // The m_bHover test avoids a repaint when several handlers report the same loss of hover.
  if (m_bFlat && m_bHover) {
    m_bHover = FALSE;
    Repaint();
  }
}

BOOL CSkinButton::OnSetCursor(CWnd*, UINT, UINT) {
  if (m_hButtonCursor) {
    ::SetCursor(m_hButtonCursor);
    // TRUE ends the handling here; default processing would put its own cursor back.
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

void CSkinButton::OnKillFocus(CWnd*) {
  Default();
  ClearHover();
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
  Default();
  POINT screen = point;
  ClientToScreen(&screen);
  // While the mouse is captured, moves arrive even from outside the button, so the window really
  // under the pointer is looked up.
  HWND under = ::WindowFromPoint(screen);
  if ((flags & MK_LBUTTON) && !m_bHover) return;  // dragged in with the button held
  if (!m_bFlat) return;
  // GetActiveWindow is null when none of this thread's windows is active; hover then starts only
  // with m_bTrackInactive.
  if (under == m_hWnd && (m_bTrackInactive || ::GetActiveWindow())) {
    if (!m_bHover) {
      m_bHover = TRUE;
      Repaint();
      // Windows reports leaving once per request, so tracking is asked for each time hover begins.
      TRACKMOUSEEVENT track;
      track.cbSize = sizeof track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = m_hWnd;
      ::_TrackMouseEvent(&track);
    }
  } else {
    ClearHover();
  }
}

void CSkinButton::OnSysColorChange() {
  Default();
  DiscardBackdrop();
  // This also replaces colours set through SetPaletteColour or BrightenHotFace.
  ResetPalette();
  Repaint();
}

BOOL CSkinButton::OnClicked() {
  SetFocus();
  // Only one action runs: check mode goes before a menu, and a menu before a link.
  if (m_bCheckMode)
    Toggle();
  else if (m_hPopupMenu)
    RunPopupMenu();
  else if (m_szLink[0])
    OpenLink();
  return FALSE;  // the parent gets BN_CLICKED too
}

void CSkinButton::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) ClearHover();
}

void CSkinButton::OnEnable(BOOL enable) {
  Default();
  if (enable) return;
  // A disabled window that kept the focus would leave the keyboard without effect, so the focus
  // moves to the next tab stop.
  HWND parent = ::GetParent(m_hWnd);
  HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
  // The dialog manager hands the button itself back when no other control
  // can take the focus; the parent takes it then.
  if (next && next != m_hWnd)
    ::SetFocus(next);
  else if (parent)
    ::SetFocus(parent);
  ClearHover();
}

void CSkinButton::OnCancelMode() {
  Default();
  ClearHover();
}

UINT CSkinButton::OnGetDlgCode() {
  // The dialog manager uses this answer to find the default button. The owner-draw type no longer
  // shows it, so m_bDefault supplies it.
  UINT code = static_cast<UINT>(Default());
  code |= static_cast<UINT>(m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  return code;
}

HBRUSH CSkinButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CSkinButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  UINT type = static_cast<UINT>(wParam & 0x0F);
  if (type == BS_DEFPUSHBUTTON)
    m_bDefault = TRUE;
  else if (type == BS_PUSHBUTTON)
    m_bDefault = FALSE;
  // The dialog manager sends this message as the default button changes. The requested type is
  // only remembered, and BS_OWNERDRAW is put in its place; otherwise the control would stop being
  // owner-drawn.
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x0F)) | BS_OWNERDRAW, lParam);
}

LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM) {
  ClearHover();
  return 0;
}

LRESULT CSkinButton::OnSetCheck(WPARAM wParam, LPARAM) {
  if (m_bCheckMode) {
    // There is no third state: an indeterminate check counts as checked.
    m_nCheckState = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? 1 : 0;
    Repaint();
  }
  return 0;
}

LRESULT CSkinButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheckState; }

// ---- Click actions ----------------------------------------------------------

void CSkinButton::Toggle() {
  m_nCheckState = m_nCheckState ? 0 : 1;
  Repaint();
}

void CSkinButton::RunPopupMenu() {
  RECT rect;
  GetWindowRect(&rect);
  m_bMenuOpen = TRUE;
  Repaint();
  // The menu's first submenu is what pops up, so the menu handed to SetMenu must have one.
  HMENU submenu = ::GetSubMenu(m_hPopupMenu, 0);
  // SendMessage returns only after the window has handled it, so the receiver can still adjust the
  // submenu before it is shown.
  if (m_menuNotify.hWnd)
    ::SendMessageA(m_menuNotify.hWnd, m_menuNotify.nMessage, reinterpret_cast<WPARAM>(submenu), m_menuNotify.lParam);
  // The call lasts until the menu closes. TPM_RETURNCMD makes it return the chosen command, or 0
  // when nothing was chosen.
  UINT command = static_cast<UINT>(::TrackPopupMenuEx(
      submenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, rect.left, rect.bottom,
      m_hMenuOwner, nullptr));
  m_bMenuOpen = FALSE;
  Repaint();
  // Posted, not sent, so the click handling finishes before the owner acts on the command.
  if (command) ::PostMessageA(m_hMenuOwner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}

void CSkinButton::OpenLink() {
  SHELLEXECUTEINFOA info;
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  info.cbSize = sizeof info;
  // With this flag a failed launch shows no error box.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = m_szLink;
  info.nShow = SW_SHOWMAXIMIZED;
  ::ShellExecuteExA(&info);
}
