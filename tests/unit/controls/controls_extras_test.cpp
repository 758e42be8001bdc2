// The modes no window of the system turns on: check box, popup menu, link and
// masked bitmaps.
#include "platform/shell/shell_execute_ex.h"
#include "platform/user/menu.h"
#include "controls_support.h"
#include "support/recording_shell_desktop.h"

namespace controlstest {
namespace {

constexpr UINT kMenuCommand = 4242;

class ExtrasTest : public Desk {
 protected:
  // A menu bar whose first submenu holds one command, as the button shows it.
  static HMENU MakeMenu() {
    // MF_POPUP ties the submenu to the bar, so destroying the bar frees both. SetMenu hands the
    // bar to the button, and callers do not destroy it.
    HMENU bar = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, kMenuCommand, "Item");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Menu");
    return bar;
  }

  // Must stay declared before shellDesktop_, which is given its address: members are destroyed in
  // reverse order, so the vector outlives the recorder.
  std::vector<std::vector<std::string>> opened_;
  test_support::RecordingShellDesktop shellDesktop_{&opened_};
};

TEST_F(ExtrasTest, SetCheckOnlyInCheckBoxMode) {
  // A push button ignores the check. In check box mode BST_INDETERMINATE counts as checked, while
  // an unknown value such as 7 gives 0.
  struct Case {
    DWORD type;
    WPARAM check;
    LRESULT state;
  } cases[] = {{BS_PUSHBUTTON, BST_CHECKED, 0},       {BS_CHECKBOX, BST_CHECKED, 1},
               {BS_CHECKBOX, BST_INDETERMINATE, 1}, {BS_AUTOCHECKBOX, BST_CHECKED, 1},
               {BS_CHECKBOX, BST_UNCHECKED, 0},     {BS_CHECKBOX, 7, 0}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1, c.type);
    EXPECT_EQ(b.IsCheckMode() != FALSE, c.type != BS_PUSHBUTTON);
    // Checks the box first, so that the 0 expected afterwards comes from the uncheck and not from
    // the initial state.
    if (c.check == BST_UNCHECKED) b.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(b.SendMessage(BM_SETCHECK, c.check), 0);
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), c.state) << c.type << " " << c.check;
    buttons_.clear();
  }
}

// A click performs the first mode that applies; the parent always gets BN_CLICKED.
TEST_F(ExtrasTest, ClickActionsInOrder) {
  // The order is check box, then menu, then link. Each row sets up the modes and says which one
  // acted: the check state, the menus shown or the links opened.
  struct Case {
    const char* name;
    DWORD type;
    bool menu;
    bool link;
    LRESULT checkAfter;
    std::size_t menusShown;
    std::size_t linksOpened;
  } cases[] = {{"check box ignores menu and link", BS_CHECKBOX, true, true, 1, 0, 0},
               {"menu before link", BS_PUSHBUTTON, true, true, 0, 1, 0},
               {"link", BS_PUSHBUTTON, false, true, 0, 0, 1},
               {"plain", BS_PUSHBUTTON, false, false, 0, 0, 0}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(77, c.type);
    if (c.menu) b.SetMenu(MakeMenu(), parent_->m_hWnd);
    if (c.link) b.SetLink("http://127.0.0.1:8765/news");
    // The desk's menu list keeps growing over the cases, so only the difference belongs to this
    // click; the other two records are simply cleared.
    const std::size_t menusBefore = desk::Menus().size();
    opened_.clear();
    parent_->commands.clear();
    desk::Click(OnButton(5, 5));
    Pump();
    EXPECT_EQ(b.SendMessage(BM_GETCHECK), c.checkAfter) << c.name;
    EXPECT_EQ(desk::Menus().size() - menusBefore, c.menusShown) << c.name;
    ASSERT_EQ(opened_.size(), c.linksOpened) << c.name;
    if (c.linksOpened) {
      EXPECT_EQ(opened_[0], (std::vector<std::string>{"open", "http://127.0.0.1:8765/news"}));
    }
    ASSERT_FALSE(parent_->commands.empty()) << c.name;
    EXPECT_EQ(parent_->commands.front(), (std::pair<WORD, WORD>{77, BN_CLICKED})) << c.name;
    EXPECT_EQ(GetFocus(), b.m_hWnd) << c.name;
    buttons_.clear();
  }
}

TEST_F(ExtrasTest, CheckBoxToggleLooksPressedWithoutShifting) {
  CSkinButton& b = Attach(1, BS_CHECKBOX, kButtonAt, {20, 20});
  b.SetIcons(QuarterIcon(20, RGB(255, 0, 0)), QuarterIcon(20, RGB(0, 255, 0)));
  b.FitToImage();
  desk::Click(OnButton(15, 15));
  // With the pointer away from the button, the hot icon can come only from the checked state and
  // not from hovering.
  desk::MoveTo(Screen({2, 2}));
  Pump();
  ASSERT_EQ(b.SendMessage(BM_GETCHECK), 1);
  // A pressed image would sit one pixel right and down, leaving (0, 0) without the icon's red.
  EXPECT_EQ(OnButtonAt(0, 0), RGB(255, 0, 0)) << "checked: hot icon, not shifted";
  desk::Click(OnButton(15, 15));
  desk::MoveTo(Screen({2, 2}));
  Pump();
  EXPECT_EQ(b.SendMessage(BM_GETCHECK), 0);
  EXPECT_EQ(OnButtonAt(0, 0), RGB(0, 255, 0));
}

// The button draws pressed while its menu is up; the chosen command is posted
// to the menu's owner once the menu has closed and an unpressed repaint is due.
TEST_F(ExtrasTest, MenuCommandIsPostedToTheOwnerAfterTheMenuCloses) {
  CSkinButton& b = IconButton(55, 20, RGB(0, 255, 0));
  b.SetMenu(MakeMenu(), parent_->m_hWnd);
  b.SetMenuNotify(parent_->m_hWnd, ArtParent::kNotifyMessage, 99);
  Pump();
  // The answer and the callback are armed before the click, because the click runs the menu
  // modally and the test gets no turn until it closes.
  desk::AnswerNextMenu(kMenuCommand);
  COLORREF whileOpen = 0;
  desk::WhileNextModal([&] {
    // Lets the pressed repaint happen before the sample. The green quarter of the 20-pixel icon
    // covers 0 to 9, so (10, 10) is green only when the image has moved by one.
    Pump();
    whileOpen = OnButtonAt(10, 10);
  });
  // Both flags start at the failing value, so the test also fails if the command never arrives.
  bool repaintDue = false;
  bool commandDuringClick = true;
  parent_->onCommand = [&](WORD id, WORD, LPARAM lParam) {
    if (id != kMenuCommand) return;
    // A posted command is fetched ahead of WM_PAINT, so the unpressed repaint must still be
    // pending when the command is handled.
    RECT update;
    repaintDue = GetUpdateRect(b.m_hWnd, &update, FALSE) != FALSE;
    // Turns false only if two commands are on record by now, BN_CLICKED and this one, which shows
    // the click's own notification came first.
    commandDuringClick = parent_->commands.size() < 2;
    // A menu command carries no control handle, unlike BN_CLICKED.
    EXPECT_EQ(lParam, 0);
  };
  desk::Click(OnButton(15, 15));
  Pump();

  ASSERT_EQ(desk::Menus().size(), 1u);
  RECT window;
  GetWindowRect(b.m_hWnd, &window);
  // The menu opens at the button's lower left corner, in screen coordinates.
  EXPECT_EQ(desk::Menus()[0].at, (POINT{window.left, window.bottom}));
  EXPECT_EQ(desk::Menus()[0].owner, parent_->m_hWnd);
  ASSERT_EQ(parent_->notified.size(), 1u);
  EXPECT_EQ(parent_->notified[0].second, 99);
  EXPECT_EQ(whileOpen, RGB(0, 255, 0)) << "drawn pressed: the icon one pixel right and down";
  std::vector<std::pair<WORD, WORD>> expected{{55, BN_CLICKED}, {kMenuCommand, 0}};
  EXPECT_EQ(parent_->commands, expected);
  EXPECT_TRUE(repaintDue);
  EXPECT_FALSE(commandDuringClick);
  EXPECT_EQ(OnButtonAt(0, 0), RGB(0, 255, 0)) << "unpressed again";
  EXPECT_EQ(OnButtonAt(10, 10), ArtUnderButton(10, 10, 0x40));
}

TEST_F(ExtrasTest, DismissedMenuPostsNothing) {
  CSkinButton& b = Attach(56);
  b.SetMenu(MakeMenu(), parent_->m_hWnd);
  // No answer was prepared, so the menu closes without a choice and BN_CLICKED must stay the sole
  // command.
  desk::Click(OnButton(5, 5));
  Pump();
  EXPECT_EQ(parent_->commands, (std::vector<std::pair<WORD, WORD>>{{56, BN_CLICKED}}));
}

// A 10 x 10 image: red left half opaque, right half transparent.
struct MaskedImage {
  HBITMAP colour;
  HBITMAP mask;
};
MaskedImage HalfRed() {
  // Transparent pixels stay zero in the colour bitmap, since masked drawing usually combines them
  // with what lies beneath and any other value would tint it.
  std::vector<std::uint32_t> pixels(100, 0);
  // CreateBitmap expects rows padded to 16 bits, so 10 one-bit pixels take 2 bytes, the leftmost
  // pixel in the highest bit. A set bit means transparent.
  std::vector<unsigned char> mask(2 * 10, 0);
  for (int y = 0; y < 10; ++y) {
    // In a 32-bit bitmap pixel 0xFF0000 is red; as a COLORREF the same number would be blue.
    for (int x = 0; x < 5; ++x) pixels[static_cast<std::size_t>(y * 10 + x)] = 0xFF0000u;
    mask[static_cast<std::size_t>(y * 2)] = 0x07;  // x 5..7 transparent
    mask[static_cast<std::size_t>(y * 2 + 1)] = 0xC0;  // x 8..9 transparent
  }
  return {CreateBitmap(10, 10, 1, 32, pixels.data()), CreateBitmap(10, 10, 1, 1, mask.data())};
}

TEST_F(ExtrasTest, MaskedBitmapOverTheBackdrop) {
  CSkinButton& b = Attach(1);
  MaskedImage image = HalfRed();
  ASSERT_EQ(b.SetBitmaps(image.colour, image.mask), 0u);
  // Sizing the button to the image puts the image at its origin, so image and button coordinates
  // agree: column 4 is the last red one, column 5 the first to show the backdrop.
  b.FitToImage();
  b.SetTransparent(TRUE);
  Pump();
  EXPECT_EQ(OnButtonAt(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(OnButtonAt(4, 9), RGB(255, 0, 0));
  EXPECT_EQ(OnButtonAt(5, 0), ArtUnderButton(5, 0, 0x40));
  EXPECT_EQ(OnButtonAt(9, 9), ArtUnderButton(9, 9, 0x40));
}

// Disabled with emboss off looks exactly as enabled; with emboss on it does not.
TEST_F(ExtrasTest, DisabledBitmapWithoutEmbossDrawsAsEnabled) {
  for (bool emboss : {false, true}) {
    CSkinButton& b = Attach(1, BS_PUSHBUTTON, kButtonAt, {20, 20});
    MaskedImage image = HalfRed();
    b.SetBitmaps(image.colour, image.mask);
    b.SetEmbossDisabled(emboss ? TRUE : FALSE);
    Pump();
    // All 400 pixels are compared, so a difference anywhere on the button counts, not just one
    // inside the image.
    std::vector<COLORREF> enabled;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) enabled.push_back(OnButtonAt(x, y));
    b.EnableWindow(FALSE);
    Pump();
    std::vector<COLORREF> disabled;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) disabled.push_back(OnButtonAt(x, y));
    EXPECT_EQ(enabled == disabled, !emboss) << "emboss " << emboss;
    buttons_.clear();
  }
}

TEST_F(ExtrasTest, BitmapsAndMenuGoWithTheButton) {
  const desk::Count objects = desk::LiveGdiObjects();
  const desk::Count menus = desk::LiveMenus();
  {
    CSkinButton& b = Attach(1);
    MaskedImage hot = HalfRed();
    // A second set of bitmaps, because the button takes over and deletes all four handles; each
    // state needs its own.
    MaskedImage normal = HalfRed();
    ASSERT_EQ(b.SetBitmaps(hot.colour, hot.mask, normal.colour, normal.mask), 0u);
    b.SetMenu(MakeMenu(), parent_->m_hWnd);
    b.SetMenu(MakeMenu(), parent_->m_hWnd);  // the first menu is destroyed
    Pump();
    buttons_.clear();
  }
  // Clears MFC's temporary wrappers before the counts are compared with the baseline.
  AfxUnlockTempMaps();
  EXPECT_EQ(desk::LiveGdiObjects(), objects);
  EXPECT_EQ(desk::LiveMenus(), menus);
}

}  // namespace
}  // namespace controlstest
