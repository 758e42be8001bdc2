// What the skinned button puts on its parent's surface.
#include "controls_support.h"

namespace controlstest {
namespace {

using PaintTest = Desk;

constexpr COLORREF kGreen = RGB(0, 255, 0);

// The launcher's configuration: flat, transparent, no border, sized to the
// icon, so the icon sits at the top-left corner over the parent's artwork.
TEST_F(PaintTest, IconAtTopLeftOverTheBackdrop) {
  IconButton(1, 20, kGreen);
  Pump();
  EXPECT_EQ(OnButtonAt(0, 0), kGreen);
  EXPECT_EQ(OnButtonAt(9, 9), kGreen);
  EXPECT_EQ(OnButtonAt(10, 10), ArtUnderButton(10, 10, 0x40));
  EXPECT_EQ(OnButtonAt(19, 0), ArtUnderButton(19, 0, 0x40));
  EXPECT_EQ(OnButtonAt(20, 20), Art(kButtonAt.x + 20, kButtonAt.y + 20, 0x40)) << "outside the button";
}

TEST_F(PaintTest, PressedImageMovesOnePixelRightAndDown) {
  IconButton(1, 20, kGreen);
  Pump();
  desk::Press(OnButton(15, 15));
  Pump();
  EXPECT_EQ(OnButtonAt(0, 0), ArtUnderButton(0, 0, 0x40));
  EXPECT_EQ(OnButtonAt(1, 1), kGreen);
  EXPECT_EQ(OnButtonAt(10, 10), kGreen);
  EXPECT_EQ(OnButtonAt(11, 11), ArtUnderButton(11, 11, 0x40));
  desk::Release(OnButton(15, 15));
  Pump();
  EXPECT_EQ(OnButtonAt(0, 0), kGreen);
  EXPECT_EQ(OnButtonAt(10, 10), ArtUnderButton(10, 10, 0x40));
}

TEST_F(PaintTest, BackdropIsKeptAfterTheParentRepaints) {
  CSkinButton& b = IconButton(1, 20, kGreen);
  Pump();
  parent_->blue = 0xC0;
  parent_->Invalidate();  // the button is invalidated with its parent
  Pump();
  EXPECT_EQ(At({5, 5}), Art(5, 5, 0xC0)) << "the parent did repaint";
  EXPECT_EQ(OnButtonAt(15, 15), ArtUnderButton(15, 15, 0x40));
  EXPECT_EQ(OnButtonAt(0, 0), kGreen);

  // Discarded, the backdrop is taken afresh at the next paint, from whatever
  // the parent shows there then: here the parent's new artwork.
  b.SetTransparent(TRUE);
  parent_->Invalidate();
  Pump();
  EXPECT_EQ(OnButtonAt(15, 15), ArtUnderButton(15, 15, 0xC0));
}

// Hover swaps in the hot icon; a flat button with its border draws the raised
// rectangle while hovered, none otherwise.
TEST_F(PaintTest, HoverShowsTheHotIconAndTheBorder) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  struct Case {
    const char* name;
    bool border;
    bool hover;
    COLORREF icon;
    COLORREF topLeftEdge;
  } cases[] = {{"normal", true, false, kGreen, 0},
               {"hot, border", true, true, kRed, GetSysColor(COLOR_BTNHIGHLIGHT)},
               {"hot, no border", false, true, kRed, 0}};
  for (const Case& c : cases) {
    CSkinButton& b = Attach(1, BS_PUSHBUTTON, kButtonAt, {40, 30});
    b.SetIcons(QuarterIcon(20, kRed), QuarterIcon(20, kGreen));
    b.SetBorder(c.border ? TRUE : FALSE);
    desk::MoveTo(c.hover ? OnButton(30, 25) : Screen({2, 2}));
    Pump();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The icon is centred: (40 - 20) / 2 = 10, (30 - 20) / 2 = 5.
    EXPECT_EQ(OnButtonAt(12, 7), c.icon) << c.name;
    EXPECT_EQ(OnButtonAt(0, 0), c.topLeftEdge ? c.topLeftEdge : face) << c.name;
    EXPECT_EQ(OnButtonAt(35, 25), face) << c.name;
    buttons_.clear();
    desk::MoveTo(Screen({2, 2}));
    Pump();
  }
}

// A non-flat button: raised edges, a shadow frame while pressed, and the
// focus rectangle 3 pixels inside its edge while focused.
TEST_F(PaintTest, NonFlatEdgesAndFocusRectangle) {
  CSkinButton& b = Attach(1, BS_PUSHBUTTON, kButtonAt, {40, 30});
  b.SetFlatStyle(FALSE);
  Pump();
  EXPECT_EQ(OnButtonAt(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(OnButtonAt(39, 29), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(OnButtonAt(38, 28), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(OnButtonAt(1, 1), GetSysColor(COLOR_3DLIGHT));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(OnButtonAt(3, 3), face);

  desk::Press(OnButton(20, 15));  // takes the focus too
  Pump();
  // Focused: black frame, then the face shrunk by one, the shadow frame inside it.
  EXPECT_EQ(OnButtonAt(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(OnButtonAt(1, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(OnButtonAt(39, 29), RGB(0, 0, 0));
  desk::Release(OnButton(20, 15));
  Pump();
  // The focus rectangle is dotted, its phase the platform's: one of two
  // neighbours on its top edge is drawn.
  EXPECT_TRUE(OnButtonAt(4, 4) != face || OnButtonAt(5, 4) != face) << "focus rectangle at the shrunk rectangle less 3";
  EXPECT_EQ(OnButtonAt(3, 3), face);

  b.SetFlatStyle(TRUE);
  Pump();
  EXPECT_EQ(OnButtonAt(3, 3), face);
  EXPECT_EQ(OnButtonAt(4, 4), face) << "a flat button draws no focus rectangle";
}

TEST_F(PaintTest, DisabledCaptionIsEngraved) {
  CSkinButton& b = Attach(1, BS_PUSHBUTTON, kButtonAt, {60, 30}, "Ab");
  b.EnableWindow(FALSE);
  Pump();
  bool highlight = false, shadow = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      COLORREF c = OnButtonAt(x, y);
      highlight |= c == GetSysColor(COLOR_BTNHIGHLIGHT);
      shadow |= c == GetSysColor(COLOR_BTNSHADOW);
      EXPECT_NE(c, GetSysColor(COLOR_BTNTEXT)) << x << "," << y;
    }
  EXPECT_TRUE(highlight);
  EXPECT_TRUE(shadow);
}

}  // namespace
}  // namespace controlstest
