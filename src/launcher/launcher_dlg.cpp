/*
 * Runs the launcher window around one whole-number scale, m_nScale, which sizes the background,
 * window region, caption buttons and login view alike. OnInitDialog builds these parts once;
 * OnDpiChanged rebuilds them through LayOut when the factor changes. The login view calls
 * OpenGameWindow to hand over a URL, which shows the game dialog and hides this window, and
 * WM_RETURN_TO_LOGIN reverses that. A game dialog object without a window is kept ready for the
 * next hand-over.
 */
#include "launcher/launcher_dlg.h"

#include <algorithm>
#include <cstring>

#include "controls/region_from_mask.h"
#include "controls/scaled_artwork.h"
#include "game/game_view_dlg.h"
#include "launcher/desktop_shortcut.h"
#include "launcher/login_page.h"
#include "launcher/my_html_view.h"
#include "framework/afx_crackers.h"
#include "framework/afx_winapp.h"
#include "platform/resources/resources.h"
#include "platform/user/dialog_manager.h"
#include "shared/display_name.h"
#include "shared/display_scale.h"
#include "shared/launcher_scale.h"
#include "shared/layout.h"
#include "shared/window_handlers.h"

// GCC says so with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECKED 1
#endif
#endif
#if defined(LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// When the system's close ends the dialog, the game-window object is left to
// the end of the process on purpose: tell the leak checker so.
void KeptToProcessEnd(const void* object) {
#if defined(LEAK_CHECKED)
  __lsan_ignore_object(object);
#else
  (void)object;
#endif
}

struct CaptionButton {
  UINT id;
  UINT icon;
  layout::Box box;
};

constexpr CaptionButton kCaptionButtons[] = {
    {IDC_BTN_MINIMIZE, IDI_LAUNCHER_MINIMIZE, layout::kLauncherMinimize},
    {IDC_BTN_CLOSE, IDI_LAUNCHER_CLOSE, layout::kLauncherClose},
};

// Position and size both grow from the client origin: {10, 20, 30, 40} at factor 2 becomes {20,
// 40, 60, 80}.
layout::Box Scaled(const layout::Box& box, int factor) {
  return {box.x * factor, box.y * factor, box.cx * factor, box.cy * factor};
}

// Without a monitor, or when the query fails, the primary monitor's work area stands in.
RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && ::GetMonitorInfoA(monitor, &info)) return info.rcWork;
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

CLauncherDlg::CLauncherDlg() : CDialogEx(IDD_LAUNCHER_DIALOG, nullptr) {
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_APP));
  // Only the object is made here; its window follows in CreateLoginView, once the dialog has a
  // handle to be its parent.
  m_pLoginView = new CMyHtmlView;
  m_pGameDlg = nullptr;
}

CLauncherDlg::~CLauncherDlg() = default;

const MessageMap& CLauncherDlg::ThisMessageMap() {
  using namespace message_map;
  static const MessageMap map{&CDialogEx::ThisMessageMap(),
                              {
                                  Paint(&CLauncherDlg::OnPaint),
                                  QueryDragIcon(&CLauncherDlg::OnQueryDragIcon),
                                  NcHitTest(&CLauncherDlg::OnNcHitTest),
                                  EraseBkgnd(&CLauncherDlg::OnEraseBkgnd),
                                  Command(IDC_BTN_CLOSE, &CLauncherDlg::OnBtnClose, BN_CLICKED),
                                  Command(IDC_BTN_MINIMIZE, &CLauncherDlg::OnBtnMinimize, BN_CLICKED),
                                  Message(WM_RETURN_TO_LOGIN, &CLauncherDlg::OnReturnToLogin),
                                  Message(WM_DPICHANGED, &CLauncherDlg::OnDpiChanged),
                              }};
  return map;
}

BOOL CLauncherDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  user::KeepDialogLayoutOnDpiChange(m_hWnd);

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  // The caption and border go; the frame is recalculated when the shape is set.
  LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
  style &= ~static_cast<LONG>(WS_CAPTION);
  ::SetWindowLongA(m_hWnd, GWL_STYLE, style);

  ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX, 0);

  SetWindowText(kAppDisplayName);

  m_bmpBackground.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_LAUNCHER_BACKGROUND)));

  // ScaleFor measures the background bitmap, so the bitmap must be attached first; the shape,
  // buttons and login view below all read m_nScale.
  m_nScale = ScaleFor(::GetDpiForWindow(m_hWnd), WorkAreaOf(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST)));
  if (m_nScale > 1) m_bmpScaled.Attach(ScaledBitmap(m_bmpBackground, m_nScale));
  ShapeFromMask();
  SetUpCaptionButtons();
  CreateLoginView();

  // Only a start without arguments writes the shortcut. The shortcut passes "cc", so starting
  // through it does not write it again.
  if (std::strcmp(AfxGetApp()->m_lpCmdLine, "") == 0) CreateDesktopShortcut();

  // This has no window yet; OpenGameWindow creates one when a URL arrives.
  m_pGameDlg = new CGameViewDlg;
  KeptToProcessEnd(m_pGameDlg);

  return TRUE;
}

// Weighs the monitor's whole scale against the artwork's unscaled size and the room in the work
// area. Without artwork to measure, the factor is 1.
int CLauncherDlg::ScaleFor(UINT dpi, const RECT& work) const {
  BITMAP bm{};
  if (!m_bmpBackground.GetSafeHandle() || !m_bmpBackground.GetBitmap(&bm)) return 1;
  return layout::LauncherScale(layout::WholeScale(dpi), {bm.bmWidth, bm.bmHeight},
                               {work.right - work.left, work.bottom - work.top});
}

void CLauncherDlg::LayOut(int factor) {
  // Set before anything else, because the helpers called below take the factor from this member
  // and not as an argument.
  m_nScale = factor;
  // The old enlargement must go before another is attached. At factor 1 the member stays empty,
  // which makes OnPaint use the original background.
  m_bmpScaled.DeleteObject();
  if (factor > 1) m_bmpScaled.Attach(ScaledBitmap(m_bmpBackground, factor));
  ShapeFromMask();
  PlaceCaptionButtons();
  PlaceLoginView();
  Invalidate(FALSE);
}

// Sizes the window from the mask, then cuts it to the mask's region. A mask of 400 by 300 at
// factor 2 gives a window of 800 by 600. If the mask cannot be loaded, size and shape stay as they
// were.
void CLauncherDlg::ShapeFromMask() {
  CBitmap mask;
  if (!mask.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_LAUNCHER_MASK)))) return;
  // The window is as large as its artwork. The template's size in pixels
  // reaches past the screen, and a window that covers the screen is taken for
  // a full-screen one: desktops put it above their taskbar, or hide the
  // taskbar behind it.
  BITMAP bm{};
  if (mask.GetBitmap(&bm))
    SetWindowPos(nullptr, 0, 0, bm.bmWidth * m_nScale, bm.bmHeight * m_nScale,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRgn* region = RegionFromMaskBitmap(mask);
  // A null handle passed to SetWindowRgn means no shape, so the window would then show as a full
  // rectangle.
  HRGN handle = region ? static_cast<HRGN>(region->m_hObject) : nullptr;
  if (handle && m_nScale > 1) {
    // The enlarged region is a separate object, so the unscaled one is freed here. Whichever
    // handle reaches SetWindowRgn belongs to the system once that call succeeds and must not be
    // deleted afterwards.
    HRGN scaled = ScaledRegion(handle, m_nScale);
    region->DeleteObject();
    handle = scaled;
  }
  ::SetWindowRgn(m_hWnd, handle, TRUE);
  mask.DeleteObject();
}

// Every id other than IDC_BTN_CLOSE yields the minimise button, so a third caption button needs a
// case here as well as a table row.
CSkinButton& CLauncherDlg::CaptionButtonOf(UINT id) { return id == IDC_BTN_CLOSE ? m_btnClose : m_btnMinimize; }

// Subclassing is done once per control, so it stays apart from PlaceCaptionButtons, which runs
// again at each change of scale.
void CLauncherDlg::SetUpCaptionButtons() {
  for (const CaptionButton& b : kCaptionButtons) {
    CSkinButton& button = CaptionButtonOf(b.id);
    button.SubclassDlgItem(b.id, this);
    button.SetTransparent(TRUE);
    button.SetBorder(FALSE);
  }
  PlaceCaptionButtons();
}

void CLauncherDlg::PlaceCaptionButtons() {
  for (const CaptionButton& b : kCaptionButtons) {
    CSkinButton& button = CaptionButtonOf(b.id);
    // Loaded without LR_SHARED, the icon belongs to this code, so the original can be destroyed
    // once an enlarged copy replaces it.
    auto icon = static_cast<HICON>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(b.icon), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    if (icon && m_nScale > 1) {
      HICON scaled = ScaledIcon(icon, m_nScale);
      ::DestroyIcon(icon);
      icon = scaled;
    }
    button.SetIcons(icon, nullptr);
    button.FitToImage();
    layout::Box box = Scaled(b.box, m_nScale);
    // A transparent button keeps a copy of what lies behind it: at a new
    // scale that is other artwork.
    button.SetTransparent(TRUE);
    // The box from the layout table has the last word on size, after FitToImage.
    GetDlgItem(static_cast<int>(b.id))->SetWindowPos(nullptr, box.x, box.y, box.cx, box.cy, SWP_SHOWWINDOW);
  }
}

void CLauncherDlg::CreateLoginView() {
  // The pane id must match the one in the view's event sink map, or its new-window handler would
  // not be reached.
  m_pLoginView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, nullptr);
  const layout::Box& box = layout::kLoginView;
  // The view starts hidden, and its OnNavigateComplete2 shows it once a page other than a
  // hand-over has arrived.
  m_pLoginView->SetWindowPos(nullptr, box.x * m_nScale, box.y * m_nScale, box.cx * m_nScale, box.cy * m_nScale,
                             SWP_HIDEWINDOW);
  m_pLoginView->SetPageZoom(m_nScale);
  // Set before navigating, since the view calls through this pointer without a null check when it
  // meets a server URL.
  m_pLoginView->m_pLauncher = this;
  m_pLoginView->Navigate2(kLoginPageUrl(), 0, nullptr, nullptr, nullptr, 0);
}

void CLauncherDlg::PlaceLoginView() {
  layout::Box box = Scaled(layout::kLoginView, m_nScale);
  // Neither a show nor a hide flag is given, so a view still waiting for its first page stays
  // hidden.
  m_pLoginView->SetWindowPos(nullptr, box.x, box.y, box.cx, box.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The operator's page keeps its own layout, drawn larger.
  m_pLoginView->SetPageZoom(m_nScale);
}

// Another monitor's scale: the launcher takes the place the platform
// suggests, at its own size there, inside that monitor's work area.
LRESULT CLauncherDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
  if (!suggested) return 0;
  RECT work = WorkAreaOf(::MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST));
  int factor = ScaleFor(LOWORD(static_cast<DWORD_PTR>(wParam)), work);
  // LayOut resizes the window, so it must come before the rectangle is read for the clamping
  // below.
  if (factor != m_nScale) LayOut(factor);
  CRect now;
  GetWindowRect(&now);
  // With a work area from 0 to 1920, a window 800 wide and a suggested left of 1500, the minimum
  // gives 1120 and the window ends at the right edge. If the window is wider than the area, the
  // outer maximum wins and its left edge stays visible.
  int x = std::max<int>(work.left, std::min<int>(suggested->left, work.right - now.Width()));
  int y = std::max<int>(work.top, std::min<int>(suggested->top, work.bottom - now.Height()));
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

void CLauncherDlg::OnPaint() {
  if (IsIconic()) {
    PaintMinimizedIcon(*this, m_hIcon);
    return;
  }
  {
    // The inner block ends the paint DC, and so validates the window, before Default runs.
    CPaintDC dc(this);
    BITMAP bm;
    // Without the artwork there is nothing to paint; the region hides the rest.
    if (m_bmpBackground.GetSafeHandle() && m_bmpBackground.GetBitmap(&bm)) {
      CDC memDC;
      memDC.CreateCompatibleDC(&dc);
      CBitmap& art = m_bmpScaled.GetSafeHandle() ? m_bmpScaled : m_bmpBackground;
      CBitmap* oldBitmap = memDC.SelectObject(&art);
      // bm holds the unscaled size even when the enlarged bitmap is selected, hence the
      // multiplication.
      dc.BitBlt(0, 0, bm.bmWidth * m_nScale, bm.bmHeight * m_nScale, &memDC, 0, 0, SRCCOPY);
      memDC.SelectObject(oldBitmap);
      memDC.DeleteDC();
    }
  }
  Default();
}

HCURSOR CLauncherDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

LRESULT CLauncherDlg::OnNcHitTest(CPoint point) { return DragOnHitTest(*this, point); }

// Reports the background as erased, which avoids flicker before OnPaint draws the artwork.
BOOL CLauncherDlg::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CLauncherDlg::PreTranslateMessage(MSG* msg) {
  // An MFC dialog would turn these keys into Cancel and OK; returning FALSE lets them go on to the
  // focused window instead.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return FALSE;
  return CDialogEx::PreTranslateMessage(msg);
}

void CLauncherDlg::OnOK() { CDialogEx::OnOK(); }

// The destructor frees neither the login view nor the game dialog, so this handler deletes both.
void CLauncherDlg::OnBtnClose() {
  OnOK();
  if (m_pLoginView != nullptr) delete m_pLoginView;
  if (m_pGameDlg != nullptr) delete m_pGameDlg;
}

void CLauncherDlg::OnBtnMinimize() { MinimizeToTaskbar(*this); }

void CLauncherDlg::OpenGameWindow(CString url) {
  // A second hand-over while the game window is open has nothing to open.
  if (m_pGameDlg->GetSafeHwnd()) return;
  // Create runs the dialog's initialisation before it returns, so the URL and launcher are set
  // first.
  m_pGameDlg->m_strGameUrl = url;
  m_pGameDlg->m_pLauncher = this;
  m_pGameDlg->Create(IDD_GAMEVIEW_DIALOG, this);
  m_pGameDlg->ShowWindow(SW_SHOWNORMAL);
  ShowWindow(SW_HIDE);
}

LRESULT CLauncherDlg::OnReturnToLogin(WPARAM, LPARAM) {
  // The hand-over stopped the login view's navigation, so the login page is loaded afresh.
  m_pLoginView->Navigate2(kLoginPageUrl(), 0, nullptr, nullptr, nullptr, 0);
  m_pGameDlg->ShowWindow(SW_HIDE);
  ShowWindow(SW_SHOWNORMAL);
  if (m_pGameDlg != nullptr) delete m_pGameDlg;
  m_pGameDlg = nullptr;
  // A fresh object has no window, so the check in OpenGameWindow lets the next hand-over through.
  m_pGameDlg = new CGameViewDlg;
  KeptToProcessEnd(m_pGameDlg);
  return 0;
}
