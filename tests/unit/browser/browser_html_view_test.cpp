// The browser view over the scripted engine: its pane, its hooks and event
// sink tables, and its life with its window.
#include <string>
#include <vector>

#include "browser_support.h"

namespace browser_test {
namespace {

using browser::scripted::Page;
using browser::scripted::Site;

// Records every hook in the order the events reach it.
class RecordingView : public CHtmlView {
 public:
  explicit RecordingView(std::vector<std::string>* log, bool* deleted = nullptr) : log_(log), deleted_(deleted) {}
  ~RecordingView() override {
    if (deleted_) *deleted_ = true;
  }
  void OnNavigateComplete2(LPCSTR url) override {
    log_->push_back(std::string("NavigateComplete2 ") + url);
    if (onNavigate) onNavigate();
  }
  void OnDocumentComplete(LPCSTR url) override { log_->push_back(std::string("DocumentComplete ") + url); }
  void OnStatusTextChange(LPCSTR text) override { log_->push_back(std::string("StatusTextChange ") + text); }

  std::function<void()> onNavigate;

 private:
  std::vector<std::string>* log_;
  bool* deleted_;
};

// A view that adds NewWindow3 to the framework's sink entries.
class NewWindowView : public CHtmlView {
 public:
  static const EventSinkMap& ThisEventSinkMap() {
    static const EventSinkMap map{&CHtmlView::ThisEventSinkMap(),
                                  {event_sink::On(DISPID_NEWWINDOW3, browser::kPaneId, &NewWindowView::OnNewWindow3)}};
    return map;
  }
  const EventSinkMap* GetEventSinkMap() const override { return &ThisEventSinkMap(); }

  void OnNewWindow2(IDispatch** ppDisp, BOOL* Cancel) override {
    log.push_back("NewWindow2");
    CHtmlView::OnNewWindow2(ppDisp, Cancel);
  }
  void OnNewWindow3(IDispatch**, BOOL* Cancel, DWORD flags, LPCSTR urlContext, LPCSTR url) {
    log.push_back("NewWindow3 " + std::to_string(flags) + " " + urlContext + " " + url);
    if (cancel) *Cancel = TRUE;
  }

  std::vector<std::string> log;
  bool cancel = false;
};

class HtmlViewTest : public BrowserTest {
 protected:
  template <class View>
  View* MakeView(View* view, RECT rect = {10, 20, 410, 320}) {
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &frame_, browser::kPaneId, nullptr);
    return view;
  }

  static RECT ClientOf(HWND hwnd) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    return r;
  }
};

TEST_F(HtmlViewTest, PaneFollowsTheViewsClientArea) {
  std::vector<std::string> log;
  CHtmlView* view = MakeView(new RecordingView(&log));
  HWND pane = ::GetDlgItem(view->m_hWnd, static_cast<int>(browser::kPaneId));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(::GetWindow(view->m_hWnd, GW_CHILD), pane);
  EXPECT_EQ(::GetWindow(pane, GW_HWNDNEXT), nullptr) << "the pane is the view's only child";
  EXPECT_EQ(ClientOf(pane), ClientOf(view->m_hWnd));
  struct Move {
    int x, y, cx, cy;
  };
  for (Move m : {Move{0, 0, 640, 480}, Move{30, 40, 200, 100}, Move{5, 5, 0, 0}}) {
    view->SetWindowPos(nullptr, m.x, m.y, m.cx, m.cy, SWP_NOZORDER);
    EXPECT_EQ(ClientOf(pane), (RECT{0, 0, m.cx, m.cy}));
  }
}

TEST_F(HtmlViewTest, EventsArriveFromTheMessageLoopForTheTopPageAndEveryFrame) {
  Site::Instance().Add(Page{"http://site/top", browser::DocumentKind::Html, browser::BodyKind::Body,
                            {"http://site/a", "http://site/b"}});
  std::vector<std::string> log;
  CHtmlView* view = MakeView(new RecordingView(&log));
  view->Navigate2("http://site/top", 0, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(log.empty()) << "no event inside Navigate2";
  EXPECT_TRUE(view->GetBusy());
  EXPECT_EQ(view->GetHtmlDocument(), nullptr) << "nothing committed yet";

  ASSERT_TRUE(PumpUntil([&] { return log.size() == 6; }));
  EXPECT_EQ(log, (std::vector<std::string>{"NavigateComplete2 http://site/top", "NavigateComplete2 http://site/a",
                                           "DocumentComplete http://site/a", "NavigateComplete2 http://site/b",
                                           "DocumentComplete http://site/b", "DocumentComplete http://site/top"}));
  EXPECT_FALSE(view->GetBusy());
  EXPECT_EQ(view->GetLocationURL(), "http://site/top");

  // What the page does later arrives the same way.
  log.clear();
  auto& engine = EngineOf(*view);
  engine.NavigateFrame(1, "http://site/c");
  engine.HoverLink("http://site/link");
  engine.LeaveLink();
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log, (std::vector<std::string>{"NavigateComplete2 http://site/c", "DocumentComplete http://site/c",
                                           "StatusTextChange http://site/link", "StatusTextChange "}));
}

TEST_F(HtmlViewTest, StopDropsTheRestOfTheLoadAndRefreshLoadsAgain) {
  std::vector<std::string> log;
  RecordingView* view = MakeView(new RecordingView(&log));
  view->onNavigate = [&] { view->Stop(); };
  view->Navigate2("http://site/page");
  PumpAll();
  EXPECT_EQ(log, (std::vector<std::string>{"NavigateComplete2 http://site/page"}));

  view->onNavigate = nullptr;
  log.clear();
  view->m_pBrowserApp->Refresh();
  EXPECT_TRUE(log.empty());
  PumpAll();
  EXPECT_EQ(log, (std::vector<std::string>{"NavigateComplete2 http://site/page", "DocumentComplete http://site/page"}));
  EXPECT_EQ(EngineOf(*view).Calls(), (std::vector<std::string>{"Navigate http://site/page", "Stop", "Refresh"}));
}

TEST_F(HtmlViewTest, NewWindowRaisesNewWindow2ThenNewWindow3WhichCanCancelIt) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "let go on");
    NewWindowView* view = MakeView(new NewWindowView);
    view->cancel = cancel;
    view->Navigate2("http://site/list");
    PumpAll();
    auto& engine = EngineOf(*view);
    engine.RequestNewWindow("http://site/popup", NWMF_USERINITED);
    EXPECT_TRUE(view->log.empty());
    PumpAll();
    EXPECT_EQ(view->log, (std::vector<std::string>{"NewWindow2", "NewWindow3 2 http://site/list http://site/popup"}));
    EXPECT_EQ(engine.OpenedWindows(), cancel ? std::vector<std::string>{} : std::vector<std::string>{"http://site/popup"});
    view->DestroyWindow();
  }
}

TEST_F(HtmlViewTest, WithoutANewWindow3EntryTheWindowOpens) {
  std::vector<std::string> log;
  CHtmlView* view = MakeView(new RecordingView(&log));
  EngineOf(*view).RequestNewWindow("http://site/popup");
  PumpAll();
  EXPECT_EQ(EngineOf(*view).OpenedWindows(), std::vector<std::string>{"http://site/popup"});
}

TEST_F(HtmlViewTest, AViewGoesWithItsWindow) {
  std::vector<std::string> log;
  bool deleted = false;
  CHtmlView* view = MakeView(new RecordingView(&log, &deleted));
  HWND hwnd = view->m_hWnd;
  view->Navigate2("http://site/page");  // events still pending
  frame_.DestroyWindow();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(browser::scripted::LiveEngines().empty());
  PumpAll();
  EXPECT_TRUE(log.empty()) << "no event reaches a view that is gone";
}

TEST_F(HtmlViewTest, DeletingAViewDestroysItsWindowAndEngine) {
  std::vector<std::string> log;
  bool deleted = false;
  CHtmlView* view = MakeView(new RecordingView(&log, &deleted));
  HWND hwnd = view->m_hWnd;
  HWND pane = view->GetPaneHwnd();
  view->Navigate2("http://site/page");
  delete view;
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_FALSE(::IsWindow(pane));
  EXPECT_TRUE(browser::scripted::LiveEngines().empty());
  PumpAll();
  EXPECT_TRUE(log.empty());
}

TEST_F(HtmlViewTest, AHandlerMayDestroyTheViewInsideAnEvent) {
  Site::Instance().Add(Page{"http://site/top", browser::DocumentKind::Html, browser::BodyKind::Body, {"http://site/a"}});
  std::vector<std::string> log;
  bool deleted = false;
  RecordingView* view = MakeView(new RecordingView(&log, &deleted));
  view->onNavigate = [&] { view->DestroyWindow(); };
  view->Navigate2("http://site/top");
  PumpAll();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(log, (std::vector<std::string>{"NavigateComplete2 http://site/top"}));
}

TEST_F(HtmlViewTest, DocumentsAnswerAsHtmlOnlyWhenTheyAre) {
  Site::Instance().Add(Page{"http://site/picture.png", browser::DocumentKind::Other});
  std::vector<std::string> log;
  CHtmlView* view = MakeView(new RecordingView(&log));
  struct Case {
    const char* url;
    bool html;
  };
  for (Case c : {Case{"http://site/page", true}, Case{"http://site/picture.png", false}}) {
    SCOPED_TRACE(c.url);
    view->Navigate2(c.url);
    PumpAll();
    IDispatch* dispatch = view->GetHtmlDocument();
    ASSERT_NE(dispatch, nullptr);
    IHTMLDocument2* document = nullptr;
    HRESULT hr = dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
    EXPECT_EQ(SUCCEEDED(hr), c.html);
    EXPECT_EQ(document != nullptr, c.html);
    if (document) document->Release();
    dispatch->Release();
  }
}

TEST_F(HtmlViewTest, HostFlagsAreTakenAsEachDocumentIsSetUp) {
  class FlaggedView : public CHtmlView {
   public:
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override {
      info->dwFlags |= flags;
      return S_OK;
    }
    void OnNavigateComplete2(LPCSTR) override { seenAtCommit = browser::scripted::EngineOf(this)->DocumentHostFlags(); }
    DWORD flags = DOCHOSTUIFLAG_NO3DBORDER;
    DWORD seenAtCommit = 0;
  };
  FlaggedView* view = MakeView(new FlaggedView);
  view->Navigate2("http://site/one");
  PumpAll();
  EXPECT_EQ(view->seenAtCommit, DOCHOSTUIFLAG_NO3DBORDER);
  view->flags = DOCHOSTUIFLAG_SCROLL_NO;
  view->Navigate2("http://site/two");
  PumpAll();
  EXPECT_EQ(view->seenAtCommit, DOCHOSTUIFLAG_SCROLL_NO);

  std::vector<std::string> log;
  CHtmlView* plain = MakeView(new RecordingView(&log));
  plain->Navigate2("http://site/one");
  PumpAll();
  EXPECT_EQ(EngineOf(*plain).DocumentHostFlags(), 0u) << "the framework adds no flags";
}

}  // namespace
}  // namespace browser_test

namespace {

TEST(EngineRegistryDeathTest, AViewWithoutAnInstalledEngineStopsTheProcessWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        browser::SetEngineFactory(nullptr);
        browser::CreateEngine(nullptr, nullptr);
      },
      "^fatal: no browser engine is installed \\(the program installs its desktop before it runs\\)\n$");
}

}  // namespace
