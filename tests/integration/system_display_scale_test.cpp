// Display scaling: the factors each monitor's DPI gives, and both windows laid
// out again when the platform says their monitor's scale changed.
#include <cstdint>
#include <map>

#include "game/game_view_dlg.h"
#include "game/my_html_view2.h"
#include "launcher/my_html_view.h"
#include "platform/resources/resources.h"
#include "shared/display_scale.h"
#include "shared/launcher_scale.h"
#include "shared/layout.h"
#include "support/scripted_engine.h"
#include "system_fixture.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT RectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A child's rectangle in its top-level window's client coordinates.
RECT ChildRect(HWND top, HWND child) {
  RECT r = RectOf(child);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(top, &a);
  ScreenToClient(top, &b);
  return {a.x, a.y, b.x, b.y};
}

RECT Scaled(const layout::Box& box, int f) { return {box.x * f, box.y * f, (box.x + box.cx) * f, (box.y + box.cy) * f}; }

// What the platform sends when the window's monitor changes scale: the new
// DPI, and a rectangle for the window there (here: where it is).
void TellDpi(HWND hwnd, UINT dpi) {
  RECT suggested = RectOf(hwnd);
  SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

double ZoomOf(const CHtmlView* view) { return browser::scripted::EngineOf(view)->Zoom(); }

}  // namespace

TEST(DisplayScale, EachKindOfPixelGetsItsFactor) {
  struct Case {
    unsigned dpi;
    int whole, chrome;
    double zoom;
  } cases[] = {
      {96, 1, 1, 1.0}, {120, 1, 1, 1.25}, {144, 1, 2, 1.5}, {168, 1, 2, 1.75},
      {192, 2, 2, 2.0}, {240, 2, 3, 2.5}, {288, 3, 3, 3.0}, {0, 1, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(layout::WholeScale(c.dpi), c.whole);
    EXPECT_EQ(layout::ChromeScale(c.dpi), c.chrome);
    EXPECT_DOUBLE_EQ(layout::PageZoom(c.dpi), c.zoom);
  }
}

TEST(DisplayScale, TheLauncherTakesTheLargestWholeFactorThatFitsTheWorkArea) {
  constexpr layout::Size art{1223, 869};
  struct Case {
    int desktop;
    layout::Size work;
    int factor;
  } cases[] = {
      {2, {3840, 2120}, 2},  // 192 DPI on 3840 x 2160 with a taskbar
      {2, {1920, 1040}, 1},  // 200 % on a 1080p laptop: 2 would not fit
      {1, {3840, 2120}, 1},  // never above the desktop's own
      {3, {3840, 2120}, 2},  // the largest that fits
      {3, {3669, 2607}, 3},  // exactly three times the artwork
      {2, {2445, 1738}, 1},  // a pixel short
      {2, {800, 600}, 1},    // smaller than the artwork: as large as it is
      {0, {3840, 2120}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layout::LauncherScale(c.desktop, art, c.work), c.factor) << c.desktop << " " << c.work.cx;
}

// The launcher's artwork, shape, caption buttons and login view follow the
// factor its monitor gives, and its login page is zoomed by it.
TEST_F(LauncherTest, AtAnotherScaleTheLauncherIsLaidOutAgainAtItsFactor) {
  struct Case {
    UINT dpi;
    RECT work;
    int factor;
  };
  const Case cases[] = {
#ifndef _WIN32  // a work area larger than this machine's screen is the test desktop's alone
      {192, {0, 0, 3840, 2120}, 2},
#endif
      {192, {0, 0, 1920, 1040}, 1},
      {144, {0, 0, 1920, 1040}, 1},
      {96, {0, 0, 1920, 1040}, 1},
  };
  std::map<UINT, RECT> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    desk::SetWorkArea(c.work);
    int factor = 0;
    RECT window{}, view{}, minimise{}, close{}, shape{};
    double zoom = 0;
    desk::Image image;
    Then([&] { TellDpi(LauncherWindow(), c.dpi); });
    Then([&] {
      HWND launcher = LauncherWindow();
      factor = Launcher()->ArtworkScale();
      window = RectOf(launcher);
      view = ChildRect(launcher, Launcher()->LoginView()->GetSafeHwnd());
      minimise = ChildRect(launcher, GetDlgItem(launcher, 1010));
      close = ChildRect(launcher, GetDlgItem(launcher, 1011));
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      GetWindowRgn(launcher, region);
      GetRgnBox(region, &shape);
      DeleteObject(region);
      zoom = ZoomOf(Launcher()->LoginView());
      image = desk::Capture(launcher);
      desk::AltF4();
    });
    RunLauncher();
    const int f = c.factor;
    EXPECT_EQ(factor, f);
    EXPECT_EQ(Width(window), 1223 * f);
    EXPECT_EQ(Height(window), 869 * f);
    // The mask's first window row is 1, its last 866.
    EXPECT_EQ(shape.top, 1 * f);
    EXPECT_EQ(shape.bottom, 867 * f);
    EXPECT_EQ(view, Scaled(layout::kLoginView, f));
    EXPECT_EQ(minimise, Scaled(layout::kLauncherMinimize, f));
    EXPECT_EQ(close, Scaled(layout::kLauncherClose, f));
    EXPECT_DOUBLE_EQ(zoom, f);
    // The artwork's pixels, f x f each, and the shape's holes with them.
    HBITMAP art = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, art);
    ASSERT_GE(image.width, 1223 * f);
    int wrong = 0;
    for (POINT p : {POINT{300, 520}, POINT{40, 700}, POINT{1000, 100}, POINT{611, 860}}) {
      COLORREF want = GetPixel(dc, p.x, p.y);
      std::uint32_t rgb = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
      for (int dy = 0; dy < f; ++dy)
        for (int dx = 0; dx < f; ++dx)
          if (image.Shown(p.x * f + dx, p.y * f + dy) && image.Pixel(p.x * f + dx, p.y * f + dy) != rgb) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(image.Shown(0, 0)) << "the corner is outside the shape at every factor";
    EXPECT_FALSE(image.Shown(f - 1, f - 1));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(art);
  }
}

// The game window's title bar follows the monitor's scale by the nearest
// whole factor and its page the exact scale; the window keeps the size the
// platform suggests.
TEST_F(LauncherTest, AtAnotherScaleTheGameWindowsTitleBarAndPageFollowIt) {
  desk::SetWorkArea({0, 0, 1920, 1040});
  struct Case {
    UINT dpi;
    int chrome;
    double zoom;
  };
  const Case cases[] = {{192, 2, 2.0}, {144, 2, 1.5}, {120, 1, 1.25}, {96, 1, 1.0}};
  Then([&] { Launcher()->OpenGameWindow("http://127.0.0.1:8765/game?server_id=1"); });
  RECT before{};
  for (const Case& c : cases) {
    Then([&] {
      HWND hwnd = Launcher()->GameDialog()->GetSafeHwnd();
      before = RectOf(hwnd);
      TellDpi(hwnd, c.dpi);
    });
    Then([&] {
      SCOPED_TRACE(c.dpi);
      CGameViewDlg* game = Launcher()->GameDialog();
      HWND hwnd = game->GetSafeHwnd();
      const int f = c.chrome;
      const int w = Width(RectOf(hwnd));
      EXPECT_EQ(RectOf(hwnd), before);
      EXPECT_EQ(game->m_nTitleHeight, 27 * f);
      EXPECT_EQ(ChildRect(hwnd, GetDlgItem(hwnd, 1006)), (RECT{w - 28 * f, 0, w, 22 * f}));
      EXPECT_EQ(ChildRect(hwnd, GetDlgItem(hwnd, 1008)), (RECT{w - 112 * f, 0, w - 84 * f, 22 * f}));
      EXPECT_EQ(ChildRect(hwnd, GetDlgItem(hwnd, 1004)), (RECT{w - 168 * f, 4 * f, w - 130 * f, 22 * f}));
      EXPECT_EQ(ChildRect(hwnd, GetDlgItem(hwnd, 1012)), Scaled(layout::kGameLogo, f));
      EXPECT_EQ(ChildRect(hwnd, game->m_pGameView->GetSafeHwnd()).top, 27 * f);
      EXPECT_DOUBLE_EQ(ZoomOf(game->m_pGameView), c.zoom);
      ICONINFO close{};
      ASSERT_TRUE(GetIconInfo(game->m_btnClose.Icon(1).hIcon, &close));
      BITMAP bm{};
      GetObjectA(close.hbmColor, sizeof bm, &bm);
      EXPECT_EQ(bm.bmWidth, 28 * f);
      DeleteObject(close.hbmColor);
      DeleteObject(close.hbmMask);
      // Between the banner and the buttons: the strip's rows f times each,
      // inside an outline f pixels thick.
      desk::Image seen = desk::Capture(hwnd);
      HBITMAP strip = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(164));
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, strip);
      int wrong = 0;
      for (int y = 0; y < 27 * f; ++y) {
        COLORREF colour = y < f || y >= 27 * f - f ? RGB(0, 0, 0) : GetPixel(dc, 2, y / f);
        std::uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        if (seen.Pixel(w / 2, y) != want && ++wrong < 4) ADD_FAILURE() << "title bar row " << y;
      }
      EXPECT_EQ(wrong, 0);
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(strip);
    });
  }
  Then([&] { PostMessageA(LauncherWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  RunLauncher();
}
