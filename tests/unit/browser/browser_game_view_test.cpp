// The game page view over the scripted engine: host flags, silent mode and
// the body adjustments after every completed document.
#include <cstdlib>
#include <string>
#include <vector>

#include "browser_support.h"
#include "game/my_html_view2.h"

namespace browser_test {
namespace {

using browser::BodyKind;
using browser::DocumentKind;
using browser::scripted::BodyState;
using browser::scripted::Page;
using browser::scripted::Site;

// The debugger output is read once per process, before the first line.
const bool kDebugOutputOn = desk::ShowDebugOutput();

int CountLines(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1)) ++n;
  return n;
}

class GameViewTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    view_ = new CMyHtmlView2;
    view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 40, 800, 600}, &frame_, browser::kPaneId, nullptr);
  }
  browser::scripted::ScriptedEngine& Engine() { return EngineOf(*view_); }

  CMyHtmlView2* view_ = nullptr;  // goes with the frame window
};

const std::vector<std::string> kAdjustments{"body scroll=no", "body overflow=hidden", "body border=none"};

TEST_F(GameViewTest, EveryCompletedDocumentAdjustsTheTopBodyAgain) {
  ASSERT_TRUE(kDebugOutputOn);
  Site::Instance().Add(Page{"http://game/play", DocumentKind::Html, BodyKind::Body, {"http://game/f1", "http://game/f2"}});
  desk::StartDebugCapture();
  view_->Navigate2("http://game/play", 0, nullptr, nullptr, nullptr, 0);
  PumpAll();
  // The page's own script puts its body back between two frame loads.
  Engine().PageSetsBody(BodyState{"auto", "scroll", "2px solid"});
  Engine().NavigateFrame(0, "http://game/f3");
  PumpAll();
  std::string debug = desk::TakeDebugCapture();

  std::vector<std::string> expected{"Navigate http://game/play", "NavigateComplete2 http://game/play", "Silent on"};
  for (const char* frame : {"http://game/f1", "http://game/f2"}) {
    expected.push_back(std::string("NavigateComplete2 ") + frame);
    expected.push_back("Silent on");
    expected.push_back(std::string("DocumentComplete ") + frame);
    expected.insert(expected.end(), kAdjustments.begin(), kAdjustments.end());
  }
  expected.push_back("DocumentComplete http://game/play");
  expected.insert(expected.end(), kAdjustments.begin(), kAdjustments.end());
  expected.insert(expected.end(), {"NavigateComplete2 http://game/f3", "Silent on", "DocumentComplete http://game/f3"});
  expected.insert(expected.end(), kAdjustments.begin(), kAdjustments.end());
  EXPECT_EQ(Engine().Log(), expected);

  EXPECT_EQ(Engine().Body().scroll, "no");
  EXPECT_EQ(Engine().Body().overflow, "hidden");
  EXPECT_EQ(Engine().Body().border, "none");
  EXPECT_EQ(CountLines(debug, "OnDocumentComplete"), 4);
  EXPECT_EQ(Engine().DocumentHostFlags(), DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO);
  EXPECT_TRUE(Engine().Silent());
}

TEST_F(GameViewTest, DocumentsWithoutAnHtmlBodyChangeWhatTheyHave) {
  struct Case {
    const char* name;
    Page page;
    std::vector<std::string> changes;
  };
  const std::vector<Case> cases{
      {"picture", Page{"http://game/map.png", DocumentKind::Other}, {}},
      {"frameset", Page{"http://game/frames", DocumentKind::Html, BodyKind::Frameset},
       {"body overflow=hidden", "body border=none"}},
      {"no body", Page{"http://game/empty", DocumentKind::Html, BodyKind::None}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Site::Instance().Add(c.page);
    Engine().ClearLog();
    desk::StartDebugCapture();
    view_->Navigate2(c.page.url.c_str());
    PumpAll();
    std::string debug = desk::TakeDebugCapture();
    std::vector<std::string> changes;
    for (const std::string& entry : Engine().Log())
      if (entry.rfind("body ", 0) == 0) changes.push_back(entry);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(CountLines(debug, "OnDocumentComplete"), 1);
  }
}

TEST_F(GameViewTest, RefreshFromTheToolsMenuAdjustsTheReloadedPage) {
  view_->Navigate2("http://game/play");
  PumpAll();
  Engine().PageSetsBody(BodyState{});
  PumpAll();
  Engine().ClearLog();
  view_->m_pBrowserApp->Refresh();
  PumpAll();
  std::vector<std::string> expected{"Refresh", "NavigateComplete2 http://game/play", "Silent on",
                                    "DocumentComplete http://game/play"};
  expected.insert(expected.end(), kAdjustments.begin(), kAdjustments.end());
  EXPECT_EQ(Engine().Log(), expected);
}

TEST_F(GameViewTest, ErasingPaintsNothing) {
  EXPECT_EQ(view_->SendMessage(WM_ERASEBKGND, 0, 0), TRUE);
}

}  // namespace
}  // namespace browser_test
