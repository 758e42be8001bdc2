// On our layer an engine's widget is a native child the host places over the
// top-level surface at the view's place, shown and hidden with it.
#include "browser_support.h"
#include "support/headless_host.h"

namespace browser_test {
namespace {

class NativeChildTest : public BrowserTest {
 protected:
  static const host::HeadlessHost::WindowRecord& RecordOf(HWND topLevel) {
    return *dynamic_cast<host::HeadlessHost&>(host::CurrentHost()).Record(topLevel);
  }
  CHtmlView* MakeView() {
    auto* view = new CHtmlView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{10, 20, 410, 320}, &frame_, browser::kPaneId, nullptr);
    return view;
  }
};

TEST_F(NativeChildTest, TheWidgetFollowsTheViewAndHidesWithIt) {
  CHtmlView* view = MakeView();
  host::NativeChild* widget = EngineOf(*view).Widget();
  struct Move {
    int x, y, cx, cy;
  };
  for (Move m : {Move{0, 0, 640, 480}, Move{30, 40, 200, 100}, Move{5, 5, 0, 0}}) {
    view->SetWindowPos(nullptr, m.x, m.y, m.cx, m.cy, SWP_NOZORDER);
    const auto& natives = RecordOf(frame_.m_hWnd).natives;
    ASSERT_EQ(natives.count(widget), 1u);
    EXPECT_EQ(natives.at(widget).first, (RECT{m.x, m.y, m.x + m.cx, m.y + m.cy}));
    EXPECT_TRUE(natives.at(widget).second);
  }
  view->ShowWindow(SW_HIDE);
  EXPECT_FALSE(RecordOf(frame_.m_hWnd).natives.at(widget).second) << "the widget hides with the view";
  view->ShowWindow(SW_SHOWNORMAL);
  EXPECT_TRUE(RecordOf(frame_.m_hWnd).natives.at(widget).second);
  delete view;
}

TEST_F(NativeChildTest, DeletingAViewLetsGoOfTheWidget) {
  CHtmlView* view = MakeView();
  host::NativeChild* widget = EngineOf(*view).Widget();
  delete view;
  EXPECT_EQ(RecordOf(frame_.m_hWnd).natives.count(widget), 0u);
}

}  // namespace
}  // namespace browser_test
