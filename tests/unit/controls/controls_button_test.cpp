// The skinned button's images, look options and message handling.
#include "platform/resources/resources.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/menu.h"
#include "controls_support.h"

namespace controlstest {
namespace {

// Loading without LR_SHARED gives a private icon that its holder must destroy, as the button does.
// Zero sizes without LR_DEFAULTSIZE keep the resource's own size, on which the expected image
// sizes depend.
HICON LoadResourceIcon(UINT id) {
  return static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

SIZE WindowSize(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// GetIconInfo fails on a destroyed handle, which makes it the probe. On success it hands out new
// copies of both bitmaps; without the deletes a probe would leak GDI objects.
bool IconAlive(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

using ButtonTest = Desk;

// The launcher's caption buttons: the image counts twice the hot spot, FitToImage
// sizes the button to it, and the launcher's own placement has the last word.
TEST_F(ButtonTest, IconSizeCountsTwiceTheHotSpot) {
  // With the image at twice the hot spot, 30 x 28 stands for a hot spot at (15, 14) and 44 x 40
  // for (22, 20). The final size is the one passed to SetWindowPos, up to a pixel larger than the
  // image.
  struct Case {
    UINT icon;
    SIZE image;
    SIZE final;
  } cases[] = {{139, {30, 28}, {31, 29}}, {138, {44, 40}, {44, 41}}};
  UINT id = 1010;
  for (const Case& c : cases) {
    // The first button still exists when the second is attached, so the id is counted up to keep
    // them apart.
    CSkinButton& b = Attach(id++);
    ASSERT_EQ(b.SetIcons(LoadResourceIcon(c.icon), nullptr), 0u);
    EXPECT_EQ(b.Icon(0).cx, static_cast<DWORD>(c.image.cx)) << c.icon;
    EXPECT_EQ(b.Icon(0).cy, static_cast<DWORD>(c.image.cy)) << c.icon;
    b.FitToImage();
    EXPECT_EQ(WindowSize(b.m_hWnd), c.image) << c.icon;
    EXPECT_EQ(b.ImageMargin(), (POINT{0, 0}));
    // The button must accept a size other than its image's: 31 x 29 has to stick after FitToImage
    // chose 30 x 28.
    b.SetWindowPos(nullptr, 1108, 254, c.final.cx, c.final.cy, SWP_SHOWWINDOW);
    EXPECT_EQ(WindowSize(b.m_hWnd), c.final) << c.icon;
  }
}

// A null hot icon is a valid way to clear the images and returns 0. The second handle is then not
// adopted, so the test still owns it and destroys it at the end.
TEST_F(ButtonTest, NullHotIconClearsImagesAndLeavesTheSecondHandleAlone) {
  CSkinButton& b = Attach(1);
  HICON other = QuarterIcon(8, RGB(1, 2, 3));
  const desk::Count before = desk::LiveIcons();
  EXPECT_EQ(b.SetIcons(nullptr, other), 0u);
  EXPECT_EQ(b.Icon(0).hIcon, nullptr);
  EXPECT_EQ(b.Icon(1).hIcon, nullptr);
  EXPECT_TRUE(IconAlive(other));
  EXPECT_EQ(desk::LiveIcons(), before);
  SIZE size = WindowSize(b.m_hWnd);
  // With no image there is nothing to fit to, so the window must keep its size and not shrink to
  // zero.
  b.FitToImage();
  EXPECT_EQ(WindowSize(b.m_hWnd), size);
  DestroyIcon(other);
}

TEST_F(ButtonTest, SecondSetIconsDestroysTheFirstIcons) {
  CSkinButton& b = Attach(1);
  HICON hot = QuarterIcon(16, RGB(255, 0, 0));
  HICON normal = QuarterIcon(16, RGB(0, 255, 0));
  ASSERT_EQ(b.SetIcons(hot, normal), 0u);
  // Counted with both icons alive. The next SetIcons destroys two and brings in one, hence withTwo
  // - 1.
  const desk::Count withTwo = desk::LiveIcons();
  ASSERT_EQ(b.SetIcons(QuarterIcon(20, RGB(0, 0, 255)), nullptr), 0u);
  EXPECT_FALSE(IconAlive(hot));
  EXPECT_FALSE(IconAlive(normal));
  EXPECT_EQ(desk::LiveIcons(), withTwo - 1);
  EXPECT_EQ(b.Icon(0).cx, 20u);
  EXPECT_EQ(b.Icon(1).hIcon, nullptr);
}

// An unreadable handle in either slot makes SetIcons return 1 and leaves both slots empty, even
// when the other handle was good.
TEST_F(ButtonTest, IconThatCannotBeReadFailsAndLeavesNoImages) {
  const HICON bogus = reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x7777));
  struct Case {
    const char* name;
    bool goodHot;
    bool goodNormal;
  } cases[] = {{"hot", false, true}, {"normal", true, false}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1);
    HICON good = QuarterIcon(16, RGB(9, 9, 9));
    const desk::Count before = desk::LiveIcons();
    HICON hot = c.goodHot ? good : bogus;
    // In the "hot" case the normal icon is simply absent, and the good icon is not passed at all:
    // it is a bystander that must survive.
    HICON normal = c.goodNormal ? nullptr : bogus;
    // Paints out whatever Attach left pending, so an update region found after SetIcons could come
    // only from that call.
    Pump();
    EXPECT_EQ(b.SetIcons(hot, normal), 1u) << c.name;
    EXPECT_EQ(b.Icon(0).hIcon, nullptr) << c.name;
    EXPECT_EQ(b.Icon(1).hIcon, nullptr) << c.name;
    RECT update;
    EXPECT_FALSE(GetUpdateRect(b.m_hWnd, &update, FALSE)) << c.name << ": no repaint on failure";
    // The hot icon given becomes the button's and is destroyed with the failure.
    EXPECT_EQ(IconAlive(good), !c.goodHot) << c.name;
    // The test destroys the icon just in the case where it was not handed over; otherwise the
    // button has already done so.
    if (!c.goodHot) DestroyIcon(good);
    EXPECT_LE(desk::LiveIcons(), before);
    buttons_.clear();
  }
}

TEST_F(ButtonTest, DerivedNormalIconIsTheButtonsOwn) {
  CSkinButton& b = Attach(1);
  HICON hot = QuarterIcon(16, RGB(200, 100, 50));
  // The hot icon is already counted here. Deriving adds one, giving before + 1; losing both with
  // the button ends at before - 1.
  const desk::Count before = desk::LiveIcons();
  ASSERT_EQ(b.SetIcons(hot, CSkinButton::kDeriveGrey), 0u);
  EXPECT_NE(b.Icon(1).hIcon, nullptr);
  EXPECT_NE(b.Icon(1).hIcon, hot);
  EXPECT_EQ(b.Icon(1).cx, 16u);
  EXPECT_EQ(desk::LiveIcons(), before + 1);
  buttons_.clear();
  EXPECT_EQ(desk::LiveIcons(), before - 1);  // both icons went with the button
}

// Each colour in its own icon; the derived icon's pixel at (0, 0).
TEST(DeriveIconTest, GreyAndDarkRules) {
  // Dark takes three quarters of each channel and drops the fraction: 255 gives 191, 100 gives 75,
  // 4 gives 3. Grey writes one weighted value to all three channels: pure red gives 76, about 0.30
  // of 255. That 128 becomes 127 while 255 stays 255 fixes the rounding, so a formula that returns
  // grey input unchanged would fail.
  struct Case {
    COLORREF source;
    HICON (*derive)(HICON);
    COLORREF expected;
  } cases[] = {
      {RGB(128, 128, 128), &CSkinButton::DeriveGreyIcon, RGB(127, 127, 127)},
      {RGB(1, 1, 1), &CSkinButton::DeriveGreyIcon, RGB(0, 0, 0)},
      {RGB(255, 255, 255), &CSkinButton::DeriveGreyIcon, RGB(255, 255, 255)},
      {RGB(255, 0, 0), &CSkinButton::DeriveGreyIcon, RGB(76, 76, 76)},
      {RGB(255, 255, 255), &CSkinButton::DeriveDarkIcon, RGB(191, 191, 191)},
      {RGB(200, 100, 4), &CSkinButton::DeriveDarkIcon, RGB(150, 75, 3)},
  };
  for (const Case& c : cases) {
    HICON source = QuarterIcon(8, c.source);
    HICON derived = c.derive(source);
    ASSERT_NE(derived, nullptr);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(derived, &info));
    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel needs a device context, so the colour bitmap copy is selected into a memory one.
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.expected) << std::hex << c.source;
    // QuarterIcon colours just the top-left quarter, so in an 8 x 8 icon (7, 7) lies in the black
    // part.
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0)) << "black stays black";
    // The bitmap must leave the device context before DeleteObject, which fails on a bitmap that
    // is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Deriving does not consume its source: the caller ends up with two icons and destroys both.
    EXPECT_TRUE(IconAlive(source));
    DestroyIcon(derived);
    DestroyIcon(source);
  }
  EXPECT_EQ(CSkinButton::DeriveGreyIcon(nullptr), nullptr);
}

TEST_F(ButtonTest, BrightenHotFace) {
  // One step is added to all three channels: 30, or less if the highest channel would pass 255. So
  // 212 becomes 242, while a highest channel of 250 leaves a step of 5 and takes 100 to 105, not
  // 130.
  struct Case {
    COLORREF face;
    COLORREF brightened;
  } cases[] = {{RGB(212, 208, 200), RGB(242, 238, 230)},
               {RGB(240, 240, 240), RGB(255, 255, 255)},
               {RGB(250, 100, 100), RGB(255, 105, 105)}};
  CSkinButton& b = Attach(1);
  for (const Case& c : cases) {
    b.SetPaletteColour(CSkinButton::kFaceHot, c.face);
    b.BrightenHotFace();
    EXPECT_EQ(b.PaletteColour(CSkinButton::kFaceHot), c.brightened) << std::hex << c.face;
    EXPECT_EQ(b.PaletteColour(CSkinButton::kFaceNormal), GetSysColor(COLOR_BTNFACE));
  }
}

TEST_F(ButtonTest, HoverOnlyForFlatButtonsAndNotWhenDraggedIn) {
  struct Case {
    const char* name;
    bool flat;
    bool pressOutsideFirst;
    bool hovers;
  } cases[] = {{"flat", true, false, true}, {"not flat", false, false, false}, {"dragged in", true, true, false}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1);
    b.SetFlatStyle(c.flat ? TRUE : FALSE);
    // Starting outside makes the next move an entry into the button. In the "dragged in" case the
    // mouse button goes down out here and is still held on entry, which must not count as
    // hovering.
    desk::MoveTo(Screen({5, 5}));
    if (c.pressOutsideFirst) desk::Press(Screen({5, 5}));
    desk::MoveTo(OnButton(5, 5));
    Pump();
    EXPECT_EQ(b.IsHovering() != FALSE, c.hovers) << c.name;
    desk::MoveTo(Screen({5, 5}));  // leaving posts WM_MOUSELEAVE to a tracked button
    // Released before the next case, which would otherwise begin with the mouse button down.
    if (c.pressOutsideFirst) desk::Release(Screen({5, 5}));
    // Some platforms find the leave by polling the pointer: it may come later.
    EXPECT_TRUE(desk::PumpUntil([&] { return !b.IsHovering(); })) << c.name;
    buttons_.clear();
  }
}

TEST_F(ButtonTest, HoverEndsWithCancelModeAndKillFocus) {
  for (UINT message : {WM_CANCELMODE, WM_KILLFOCUS}) {
    CSkinButton& b = Attach(1);
    desk::MoveTo(OnButton(5, 5));
    Pump();
    ASSERT_TRUE(b.IsHovering());
    // The pointer stays over the button and SendMessage returns after the handler has run, so the
    // message itself, not a mouse leave, must end the hover.
    b.SendMessage(message);
    EXPECT_FALSE(b.IsHovering()) << message;
    buttons_.clear();
    // Takes the pointer off the old spot so that the next pass enters its new button afresh.
    desk::MoveTo(Screen({1, 1}));
    Pump();
  }
}

// Windows reports the second press of a double click as a message of its own, and a stock
// owner-drawn button would notify BN_DOUBLECLICKED for it. The exact list demands two plain clicks
// and nothing else.
TEST_F(ButtonTest, DoubleClickGivesTwoClicks) {
  CSkinButton& b = Attach(1234);
  desk::DoubleClick(OnButton(5, 5));
  Pump();
  std::vector<std::pair<WORD, WORD>> expected{{1234, BN_CLICKED}, {1234, BN_CLICKED}};
  EXPECT_EQ(parent_->commands, expected);
  EXPECT_EQ(GetFocus(), b.m_hWnd);
  EXPECT_NE(b.ToolTip().GetSafeHwnd(), nullptr);
  // The tooltip window exists by now but must be hidden after the clicks. A maximum width of 400
  // is what lets the tip break into several lines; unset, the query returns -1.
  EXPECT_FALSE(IsWindowVisible(b.ToolTip().GetSafeHwnd()));
  EXPECT_EQ(SendMessageA(b.ToolTip().GetSafeHwnd(), TTM_GETMAXTIPWIDTH, 0, 0), 400);
}

// Disabling hands the focus on, whether the button had it or not.
TEST_F(ButtonTest, DisablingMovesTheFocus) {
  struct Case {
    const char* name;
    bool otherTabStop;
    bool buttonFocused;
  } cases[] = {{"to the next tab stop", true, false},
               {"to the next tab stop from the button", true, true},
               {"to the parent", false, true}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1);
    HWND other = nullptr;
    if (c.otherTabStop)
      other = CreateWindowExA(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 10, 30, 20,
                              parent_->m_hWnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // In the first case the parent has the focus, and disabling the button must still move it to
    // the other control. With no other tab stop it goes to the parent.
    SetFocus(c.buttonFocused ? b.m_hWnd : parent_->m_hWnd);
    b.EnableWindow(FALSE);
    EXPECT_EQ(GetFocus(), c.otherTabStop ? other : parent_->m_hWnd) << c.name;
    buttons_.clear();
    // This control is a child of the parent and not in buttons_, so it is removed here; left alive
    // it would be a tab stop in the "to the parent" case.
    if (other) DestroyWindow(other);
  }
}

TEST_F(ButtonTest, SysColorChangeResetsTheFaceAndRecapturesTheBackdrop) {
  CSkinButton& b = IconButton(1, 20, RGB(0, 255, 0));
  Pump();
  ASSERT_TRUE(b.HasBackdrop());
  // Moves two palette entries off their defaults, so that the reset has something to undo.
  b.BrightenHotFace();
  b.SetPaletteColour(CSkinButton::kTextFocus, RGB(1, 2, 3));

  // Changes the artwork so that a fresh capture can be told from the old one, taken with blue at
  // 0x40.
  parent_->blue = 0x90;
  parent_->Invalidate();
  b.SendMessage(WM_SYSCOLORCHANGE);
  // The backdrop is dropped within the message; the paint in the next Pump captures it again.
  EXPECT_FALSE(b.HasBackdrop());
  for (int i : {CSkinButton::kFaceHot, CSkinButton::kFaceNormal, CSkinButton::kFaceFocus})
    EXPECT_EQ(b.PaletteColour(i), GetSysColor(COLOR_BTNFACE));
  for (int i : {CSkinButton::kTextHot, CSkinButton::kTextNormal, CSkinButton::kTextFocus})
    EXPECT_EQ(b.PaletteColour(i), GetSysColor(COLOR_BTNTEXT));
  Pump();
  EXPECT_TRUE(b.HasBackdrop());
  EXPECT_EQ(OnButtonAt(15, 15), ArtUnderButton(15, 15, 0x90));
}

TEST_F(ButtonTest, SetStyleKeepsOwnerDrawAndFollowsTheDefaultLook) {
  // Attaching turns the template type into owner draw but remembers whether it was the default
  // button. The two push button types switch that memory; a check box type sent later leaves it as
  // it was.
  struct Case {
    DWORD templateType;
    WPARAM newType;
    bool isDefault;
  } cases[] = {{BS_PUSHBUTTON, BS_DEFPUSHBUTTON, true},
               {BS_DEFPUSHBUTTON, BS_PUSHBUTTON, false},
               {BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, true},
               {BS_PUSHBUTTON, BS_AUTOCHECKBOX, false}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1, c.templateType);
    EXPECT_EQ(b.IsDefault() != FALSE, c.templateType == BS_DEFPUSHBUTTON);
    EXPECT_EQ(b.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    // Dialogs send BM_SETSTYLE to move the default look between buttons. Taken literally it would
    // replace BS_OWNERDRAW, and the button would lose its skin.
    b.SendMessage(BM_SETSTYLE, c.newType, TRUE);
    EXPECT_EQ(b.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW) << c.newType;
    EXPECT_EQ(b.IsDefault() != FALSE, c.isDefault) << c.newType;
    // The dialog manager reads these flags to find the default button, so they must follow the
    // remembered state and not the owner-draw style.
    LRESULT code = b.SendMessage(WM_GETDLGCODE);
    EXPECT_EQ((code & DLGC_DEFPUSHBUTTON) != 0, c.isDefault);
    EXPECT_EQ((code & DLGC_UNDEFPUSHBUTTON) != 0, !c.isDefault);
    EXPECT_TRUE(code & DLGC_BUTTON);
    buttons_.clear();
  }
}

TEST_F(ButtonTest, ReflectedCtlColorGivesTheNullBrush) {
  Attach(7);
  HDC dc = GetDC(parent_->m_hWnd);
  // The parent gets the message and reflects it to the button, whose answer comes back. A null
  // brush paints nothing behind the button.
  LRESULT brush = parent_->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(GetDlgItem(parent_->m_hWnd, 7)));
  ReleaseDC(parent_->m_hWnd, dc);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
}

TEST_F(ButtonTest, ButtonCursorShowsOverTheButton) {
  CSkinButton& b = Attach(1);
  b.SetButtonCursor(151);
  ASSERT_NE(b.ButtonCursor(), nullptr);
  desk::MoveTo(OnButton(3, 3));
  Pump();
  EXPECT_EQ(desk::Cursor(), b.ButtonCursor());
  // An id that loads no cursor clears the earlier cursor instead of keeping it.
  b.SetButtonCursor(9999);
  EXPECT_EQ(b.ButtonCursor(), nullptr);
}

// Every handle handed to the button, and every one it made, goes with it.
TEST_F(ButtonTest, DestructionReleasesEveryOwnedHandle) {
  // Lets pending painting finish before the baseline counts are taken.
  Pump();
  const desk::Count icons = desk::LiveIcons();
  const desk::Count objects = desk::LiveGdiObjects();
  const desk::Count menus = desk::LiveMenus();
  {
    CSkinButton& b = IconButton(1, 16, RGB(0, 0, 255));
    // Replaces the icon from IconButton, so the counts also cover release by replacement and the
    // derived dark icon.
    b.SetIcons(QuarterIcon(16, RGB(0, 0, 255)), CSkinButton::kDeriveDark);
    b.SetButtonCursor(151);
    // Two menus are made, but destroying the bar also destroys its attached popup.
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "m");
    b.SetMenu(bar, parent_->m_hWnd);
    desk::MoveTo(OnButton(2, 2));
    Pump();  // captures the backdrop and creates the tooltip
    ASSERT_TRUE(b.HasBackdrop());
    buttons_.clear();
  }
  // MFC usually drops its temporary handle wrappers at idle time; doing it here keeps them out of
  // the counts.
  AfxUnlockTempMaps();
  EXPECT_EQ(desk::LiveIcons(), icons);
  EXPECT_EQ(desk::LiveGdiObjects(), objects);
  EXPECT_EQ(desk::LiveMenus(), menus);
}

}  // namespace
}  // namespace controlstest
