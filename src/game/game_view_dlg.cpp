// The game window's frame and layout: creation, geometry, painting, and the
// window-level messages.
#include "game/game_view_dlg.h"

#include <algorithm>

#include "controls/scaled_artwork.h"
#include "game/my_html_view2.h"
#include "framework/afx_crackers.h"
#include "platform/resources/resources.h"
#include "platform/user/dialog_manager.h"
#include "shared/display_name.h"
#include "shared/display_scale.h"
#include "shared/layout.h"
#include "shared/window_handlers.h"

namespace {

// Sizes of 0 without LR_DEFAULTSIZE load the icon at the resource's own size. It is not shared, so
// whoever receives it has to destroy it or hand it on.
HICON LoadButtonIcon(UINT id) {
  return static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// The right-hand buttons, from the window's right edge W.
struct TitleButton {
  UINT id;
  CSkinButton CGameViewDlg::*member;
  IconPair icons;
  // Distance from the right edge to the button's left edge, before scaling. In a client area 1000
  // wide the close button (28, width 28) starts at 972 and ends at the edge; at scale 2 it starts
  // at 944 and is 56 wide.
  int fromRight;
  int y;
  int cx;
  int cy;
  bool shown;  // the layout keeps the four link buttons hidden
};

// The first four stand 28 apart and are 28 wide, so they touch. The lower ones stand 40 apart and
// are 38 wide, which leaves a gap of 2.
constexpr TitleButton kTitleButtons[] = {
    {IDC_GAME_TOTRAY, &CGameViewDlg::m_btnToTray, kToTrayIcons, 112, 0, 28, 22, true},
    {IDC_GAME_MINIMIZE, &CGameViewDlg::m_btnMinimize, kMinimizeIcons, 84, 0, 28, 22, true},
    {IDC_GAME_MAXIMIZE, &CGameViewDlg::m_btnMaximize, kMaximizeIcons, 56, 0, 28, 22, true},
    {IDC_GAME_CLOSE, &CGameViewDlg::m_btnClose, kCloseIcons, 28, 0, 28, 22, true},
    {IDC_GAME_TOOLS, &CGameViewDlg::m_btnTools, kToolsIcons, 168, 4, 38, 18, true},
    {IDC_GAME_SERVICE, &CGameViewDlg::m_btnService, kServiceIcons, 208, 4, 38, 18, false},
    {IDC_GAME_FORUM, &CGameViewDlg::m_btnForum, kForumIcons, 248, 4, 38, 18, false},
    {IDC_GAME_SITE, &CGameViewDlg::m_btnSite, kSiteIcons, 288, 4, 38, 18, false},
    {IDC_GAME_RECHARGE, &CGameViewDlg::m_btnRecharge, kRechargeIcons, 328, 4, 38, 18, false},
};

// The layout's order: 1008, 1005, 1007, 1006, 1004, then 1001, 1000, 1002, 1003.
constexpr UINT kLayoutOrder[] = {IDC_GAME_TOTRAY,   IDC_GAME_MINIMIZE, IDC_GAME_MAXIMIZE,
                                 IDC_GAME_CLOSE,    IDC_GAME_TOOLS,    IDC_GAME_RECHARGE,
                                 IDC_GAME_SITE,     IDC_GAME_FORUM,    IDC_GAME_SERVICE};

// What the shell broadcasts when its taskbar comes (back): notification-area
// icons are added again then.
UINT TaskbarCreatedMessage() {
  // The number is assigned at run time, so it cannot be a constant; asking once is enough, as the
  // same string gives the same number for the whole session.
  static const UINT message = ::RegisterWindowMessageA("TaskbarCreated");
  return message;
}

// The id must be in the table, since the search result is used without a test. Whoever adds an id
// to kLayoutOrder has to add its row to kTitleButtons too.
const TitleButton& ButtonOf(UINT id) {
  return *std::find_if(std::begin(kTitleButtons), std::end(kTitleButtons), [id](const TitleButton& b) { return b.id == id; });
}

}  // namespace

const CRuntimeClass CGameViewDlg::classCGameViewDlg{"CGameViewDlg", &CWnd::classCWnd};

CGameViewDlg::CGameViewDlg() : CDialogEx(IDD_GAMEVIEW_DIALOG, nullptr) {
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_APP));
  // Null until OnInitDialog makes the page; OnSize and OnDpiChanged test it, because those
  // messages can come earlier.
  m_pGameView = nullptr;
  m_pLauncher = nullptr;
}

CGameViewDlg::~CGameViewDlg() {
  if (m_pGameView != nullptr) {
    delete m_pGameView;
    m_pGameView = nullptr;
  }
  // This icon came from LoadImageA and is ours to destroy. m_hIcon came from LoadIconA, which is
  // shared, and needs no such call.
  if (m_hTrayIcon) ::DestroyIcon(m_hTrayIcon);
}

const MessageMap& CGameViewDlg::ThisMessageMap() {
  using namespace message_map;
  static const MessageMap map{&CDialogEx::ThisMessageMap(),
                              {
                                  Size(&CGameViewDlg::OnSize),
                                  Close(&CGameViewDlg::OnClose),
                                  Paint(&CGameViewDlg::OnPaint),
                                  QueryDragIcon(&CGameViewDlg::OnQueryDragIcon),
                                  MouseMessage(WM_LBUTTONDBLCLK, &CGameViewDlg::OnLButtonDblClk),
                                  NcHitTest(&CGameViewDlg::OnNcHitTest),
                                  SysCommand(&CGameViewDlg::OnSysCommand),
                                  Command(IDC_GAME_MINIMIZE, &CGameViewDlg::OnBtnMinimize, BN_CLICKED),
                                  Command(IDC_GAME_MAXIMIZE, &CGameViewDlg::OnBtnMaximize, BN_CLICKED),
                                  Command(IDC_GAME_CLOSE, &CGameViewDlg::OnBtnClose, BN_CLICKED),
                                  Message(WM_TRAY_NOTIFY, &CGameViewDlg::OnTrayNotify),
                                  Message(TaskbarCreatedMessage(), &CGameViewDlg::OnTaskbarCreated),
                                  Message(WM_DPICHANGED, &CGameViewDlg::OnDpiChanged),
                                  Command(IDC_GAME_TOTRAY, &CGameViewDlg::OnBtnToTray, BN_CLICKED),
                                  CommandRange(IDC_GAME_SITE, IDC_GAME_SERVICE, &CGameViewDlg::OnBtnLink, BN_CLICKED),
                                  Command(IDC_GAME_TOOLS, &CGameViewDlg::OnBtnTools, BN_CLICKED),
                              }};
  return map;
}

// Builds the window in an order that matters: the scale first, then the title artwork whose height
// places the page, then the buttons, and the final size last, so that the WM_SIZE it causes finds
// all children in place. m_strGameUrl must be set before the dialog is created, as the page is
// sent there from here.
BOOL CGameViewDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  user::KeepDialogLayoutOnDpiChange(m_hWnd);
  const UINT dpi = ::GetDpiForWindow(m_hWnd);
  m_nChromeScale = layout::ChromeScale(dpi);

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  m_pGameView = new CMyHtmlView2;

  // No frame change is asked for: the client area stays the captioned one
  // until the window's size changes below.
  LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
  ::SetWindowLongA(m_hWnd, GWL_STYLE, style - static_cast<LONG>(WS_CAPTION | DS_FIXEDSYS));

  // With the caption gone these two still give the window its system menu and let the taskbar
  // button minimise it. Flags of 0 ask for no frame change here either.
  ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX, 0);

  m_bmpTitle.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_GAME_TITLE_STRIP)));
  if (m_nChromeScale > 1) {
    // If scaling fails, the unscaled strip stays in use.
    HBITMAP scaled = ScaledBitmap(m_bmpTitle, m_nChromeScale);
    if (scaled) {
      m_bmpTitle.DeleteObject();
      m_bmpTitle.Attach(scaled);
    }
  }

  CRect client;
  GetClientRect(&client);

  BITMAP bm{};
  m_bmpTitle.GetBitmap(&bm);
  // Taken from the bitmap in use and not calculated, so page and painting fit the strip even when
  // it could not be scaled.
  m_nTitleHeight = bm.bmHeight;

  m_pGameView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                      CRect(client.left, client.top + m_nTitleHeight, client.right, client.bottom), this,
                      AFX_IDW_PANE_FIRST, nullptr);
  // The page at the monitor's scale, as a browser shows it there.
  m_pGameView->SetPageZoom(layout::PageZoom(dpi));

  const int f = m_nChromeScale;
  int right = client.right;
  // These positions are for the size the dialog has now; PlaceChildren works them out again after
  // each WM_SIZE. SetUpButton shows every button, and it is PlaceChildren that hides the link
  // buttons.
  for (const TitleButton& b : kTitleButtons)
    SetUpButton(this->*b.member, b.id, b.icons, right - b.fromRight * f, b.y * f, b.cx * f, b.cy * f);

  m_btnLogo.SubclassDlgItem(IDC_GAME_LOGO, this);
  m_btnLogo.SetIcons(LoadChromeIcon(IDI_GAME_BANNER), nullptr);
  m_btnLogo.BrightenHotFace();
  m_btnLogo.FitToImage();
  m_btnLogo.SetTransparent(TRUE);
  m_btnLogo.SetBorder(FALSE);
  m_btnLogo.SetFlatStyle(FALSE);
  const layout::Box& logo = layout::kGameLogo;
  // Placed from the left edge, so a change of width does not concern it: PlaceChildren leaves it
  // alone and only ScaleChrome moves it.
  GetDlgItem(IDC_GAME_LOGO)->SetWindowPos(nullptr, logo.x * f, logo.y * f, logo.cx * f, logo.cy * f, SWP_SHOWWINDOW);

  m_pGameView->Navigate2(m_strGameUrl, 0, nullptr, nullptr, nullptr, 0);

  SetWindowText(kAppDisplayName);

  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Three quarters of the work area's width, and the height follows from that width, not from the
  // area's height. A work area of 1920 by 1040 gives 1440 by 936, placed at x 240 and y 52.
  int width = (work.right - work.left) * 3 / 4;
  int height = static_cast<int>(width * 0.65);
  // Screen coordinates as they stand: a work area that does not start at 0
  // does not shift the window.
  int x = (work.right - work.left - width) / 2;
  int y = (work.bottom - work.top - height) / 2;
  // Kept as the normal size, against which the maximise button and the double click judge whether
  // the window has grown.
  m_nInitWidth = width;
  m_nInitHeight = height;
  SetWindowPos(nullptr, x, y, width, height, SWP_SHOWWINDOW);

  return TRUE;
}

// Returns an icon at the chrome's scale, owned by the caller, or null when the resource does not
// load. At scale 1 it is the loaded icon itself; otherwise it is a scaled copy, and the source is
// destroyed here.
HICON CGameViewDlg::LoadChromeIcon(UINT id) const {
  HICON icon = LoadButtonIcon(id);
  if (!icon || m_nChromeScale == 1) return icon;
  HICON scaled = ScaledIcon(icon, m_nChromeScale);
  ::DestroyIcon(icon);
  return scaled;
}

void CGameViewDlg::SetButtonIcons(CSkinButton& button, IconPair icons) {
  // The hot icon goes first and the normal one second; swapped, the button would look lit until
  // the mouse came over it.
  button.SetIcons(LoadChromeIcon(icons.hot), LoadChromeIcon(icons.normal));
}

void CGameViewDlg::SetUpButton(CSkinButton& button, UINT id, IconPair icons, int x, int y, int cx, int cy) {
  // Attaching comes first, since the calls after it work on the button's window.
  button.SubclassDlgItem(id, this);
  SetButtonIcons(button, icons);
  button.FitToImage();
  button.SetTransparent(TRUE);
  button.SetBorder(FALSE);
  button.SetButtonCursor(IDCUR_HAND);
  // Set last, so the size from the table holds whatever the calls above did to the button.
  GetDlgItem(static_cast<int>(id))->SetWindowPos(nullptr, x, y, cx, cy, SWP_SHOWWINDOW);
}

void CGameViewDlg::SetMaximizeIcons(IconPair icons) {
  // Remembered because ScaleChrome has to load the same look again at another scale, and the table
  // knows only the maximise look.
  m_maximizeLook = icons;
  SetButtonIcons(m_btnMaximize, icons);
}

void CGameViewDlg::OnSize(UINT type, int cx, int cy) {
  if (type == SIZE_MAXIMIZED) {
    int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Cuts the maximised window down so that it does not cover a taskbar at the bottom: at 1920 by
    // 1080 with a work area ending at 1040, the height becomes 1040.
    SetWindowPos(nullptr, 0, 0, std::min(cx, fullWidth), std::min(cy, static_cast<int>(work.bottom)), SWP_SHOWWINDOW);
  }
  if (m_pGameView != nullptr) PlaceChildren();
  Default();
}

// Lays the page out below the title strip and the buttons along the right edge; the page must
// exist. With a client area of 1000 by 600 and a strip 30 high, the page gets 1000 by 570 at y 30.
void CGameViewDlg::PlaceChildren() {
  CRect rc;
  GetClientRect(&rc);
  m_pGameView->SetWindowPos(nullptr, 0, m_nTitleHeight, rc.right - rc.left, rc.bottom - m_nTitleHeight - rc.top,
                            SWP_SHOWWINDOW);
  const int f = m_nChromeScale;
  // Each call without SWP_NOZORDER also lifts its window to the top, so the buttons end up above
  // the page, the last in this order topmost.
  for (UINT id : kLayoutOrder) {
    const TitleButton& b = ButtonOf(id);
    GetDlgItem(static_cast<int>(id))
        ->SetWindowPos(nullptr, rc.right - b.fromRight * f, b.y * f, b.cx * f, b.cy * f,
                       b.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  }
  // The window keeps its old pixels where it grows: the title bar's
  // outline would stay behind at the old right edge.
  CRect title(rc.left, rc.top, rc.right, m_nTitleHeight);
  // No erase is needed, as OnPaint fills the whole strip.
  InvalidateRect(&title, FALSE);
}

// Brings page zoom and title artwork to a new dpi. It changes the strip's height but does not move
// the page or the title buttons, so PlaceChildren has to follow.
void CGameViewDlg::ScaleChrome(UINT dpi) {
  m_pGameView->SetPageZoom(layout::PageZoom(dpi));
  int factor = layout::ChromeScale(dpi);
  // The zoom is set before this test because it can change while the chrome's whole-number factor
  // stays the same.
  if (factor == m_nChromeScale) return;
  m_nChromeScale = factor;
  m_bmpTitle.DeleteObject();
  // Loaded afresh from the resource, so that the factor applies to the original artwork and not to
  // a strip already scaled.
  m_bmpTitle.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_GAME_TITLE_STRIP)));
  if (factor > 1) {
    HBITMAP scaled = ScaledBitmap(m_bmpTitle, factor);
    if (scaled) {
      m_bmpTitle.DeleteObject();
      m_bmpTitle.Attach(scaled);
    }
  }
  BITMAP bm{};
  m_bmpTitle.GetBitmap(&bm);
  m_nTitleHeight = bm.bmHeight;
  for (const TitleButton& b : kTitleButtons) {
    CSkinButton& button = this->*b.member;
    IconPair icons = b.icons;
    // The button may be showing the restore look at this moment, which the table does not know.
    if (b.id == IDC_GAME_MAXIMIZE) icons = m_maximizeLook;
    SetButtonIcons(button, icons);
    button.FitToImage();
    button.SetTransparent(TRUE);  // what lay behind it is other artwork now
  }
  m_btnLogo.SetIcons(LoadChromeIcon(IDI_GAME_BANNER), nullptr);
  m_btnLogo.FitToImage();
  m_btnLogo.SetTransparent(TRUE);
  const layout::Box& logo = layout::kGameLogo;
  GetDlgItem(IDC_GAME_LOGO)
      ->SetWindowPos(nullptr, logo.x * factor, logo.y * factor, logo.cx * factor, logo.cy * factor, SWP_NOZORDER);
}

// Another monitor's scale: the size the platform suggests for the window
// (its page keeps its share of the screen), and the chrome at that scale.
LRESULT CGameViewDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  if (m_pGameView == nullptr) return 0;
  ScaleChrome(LOWORD(static_cast<DWORD_PTR>(wParam)));
  const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
  // A maximised or minimised window keeps the size it has; the suggested rectangle is meant for
  // the normal state.
  if (suggested && !IsZoomed() && !IsIconic())
    SetWindowPos(nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Called directly because without a change of size no WM_SIZE comes, and the children would keep
  // the old scale's places.
  PlaceChildren();
  Invalidate(FALSE);
  return 0;
}

// Closing the game window (Alt+F4, the taskbar's Close) asks like the close
// button: hiding it would leave the player with no window at all.
void CGameViewDlg::OnClose() { OnBtnClose(); }

void CGameViewDlg::OnPaint() {
  if (IsIconic()) {
    PaintMinimizedIcon(*this, m_hIcon);
    return;
  }
  CPaintDC dc(this);
  CBrush brush;
  CGdiObject* oldBrush = nullptr;
  // The pattern brush repeats the strip across the whole width, so the bitmap need not be as wide
  // as the window. If it cannot be made, the rectangle is filled with the DC's own brush.
  if (brush.CreatePatternBrush(&m_bmpTitle)) oldBrush = dc.SelectObject(&brush);
  CRect rc;
  GetClientRect(&rc);
  dc.Rectangle(rc.left, rc.top, rc.right, m_nTitleHeight);
  // The brush is destroyed before the DC, and a brush still selected into a DC cannot be deleted,
  // so the old one goes back first.
  if (oldBrush) dc.SelectObject(oldBrush);
  // The outline as thick as the artwork's pixels.
  CBrush outline(RGB(0, 0, 0));
  // Rectangle has already drawn the outermost pixel. Scale 1 adds nothing; scale 3 adds frames
  // inset by 1 and by 2.
  for (int i = 1; i < m_nChromeScale; ++i) {
    CRect inner(rc.left + i, rc.top + i, rc.right - i, m_nTitleHeight - i);
    dc.FrameRect(&inner, &outline);
  }
}

HCURSOR CGameViewDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CGameViewDlg::OnLButtonDblClk(UINT, CPoint point) {
  CRect title;
  GetClientRect(&title);
  title.bottom = m_nTitleHeight;
  if (!title.PtInRect(point)) return;
  CRect client;
  GetClientRect(&client);
  // At its normal size the client area cannot exceed the initial window size, so anything larger
  // counts as maximised and is restored. Icons change together with the state, so the button
  // offers the opposite step.
  if (client.Width() > m_nInitWidth || client.Height() > m_nInitHeight) {
    ShowWindow(SW_SHOWNORMAL);
    SetMaximizeIcons(kMaximizeIcons);
  } else {
    ShowWindow(SW_SHOWMAXIMIZED);
    SetMaximizeIcons(kRestoreIcons);
  }
}

LRESULT CGameViewDlg::OnNcHitTest(CPoint point) { return DragOnHitTest(*this, point); }

// The parameters can be ignored, since Default() takes the original ones from the message stack.
void CGameViewDlg::OnSysCommand(UINT, LPARAM) { Default(); }

BOOL CGameViewDlg::PreTranslateMessage(MSG* msg) {
  // Escape and Enter go to the page, never to the dialog manager.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
    return CWnd::PreTranslateMessage(msg);
  return CDialogEx::PreTranslateMessage(msg);
}
