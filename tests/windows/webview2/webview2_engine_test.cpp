// WebView2's engine at its seam: each of WebView2's events fired with its
// real interface at the handler the engine registered (webview2_fakes.h),
// and what the views hear, what WebView2 is told, what opens outside the
// launcher and the answers the engine leaves in the event's arguments.
#include <gtest/gtest.h>

#include <mshtmhst.h>
#include <shobjidl.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/engine/deferred_engine.h"
#include "browser/engine/webview2/engine_choice.h"
#include "browser/engine/webview2/environment_options.h"
#include "browser/engine/webview2/page_scripts.h"
#include "browser/engine/webview2/webview2_engine.h"
#include "browser/engine/webview2/webview2_source.h"
#include "support/desk.h"
#include "webview2_fakes.h"

namespace {

using browser::webview2::WebView2Engine;
using webview2_fakes::ComPtr;
using webview2_fakes::NavigationEnd;
using webview2_fakes::NavigationStart;

// Runs the WebView2 engine against fake COM objects, with no browser: a test fires an event on the
// fake view, the message loop is pumped, and the checks compare what the view heard, which calls
// reached the fake and what the event's arguments hold. One fixture puts an engine straight on a
// fake controller; the other goes through a fake loader, whose static state is shared by the tests
// and so is reset for each. What was heard or called is taken and emptied at each look, so the
// order of the looks matters. The last tests need no fixture.
const bool kDebugOutputShown = desk::ShowDebugOutput();
const std::string kLogin = "http://127.0.0.1:8765/wdlogin";
const std::string kGame = "http://127.0.0.1:8765/game?server_id=2";

// The view's side: what it hears, and how it answers new windows.
class ViewEvents final : public browser::EngineEvents {
 public:
  // What the view hears is kept as lines of text in one list, so a test can compare content and
  // order in a single check; a frame's events differ from the top page's by their ending.
  void NavigationCommitted(const std::string& url, bool mainFrame) override {
    heard.push_back("committed " + url + (mainFrame ? "" : " (frame)"));
  }
  void DocumentComplete(const std::string& url, bool mainFrame) override {
    heard.push_back("complete " + url + (mainFrame ? "" : " (frame)"));
  }
  void StatusTextChanged(const std::string& text) override { heard.push_back("status " + text); }
  // Returning true means the view takes the request itself, and the engine then opens nothing
  // outside. The flags are written as a decimal number, so the expected lines are built with
  // std::to_string too.
  bool NewWindowRequested(const std::string& url, const std::string& referrer, DWORD flags) override {
    heard.push_back("new window " + url + " from " + referrer + " flags " + std::to_string(flags));
    return cancelNewWindows;
  }
  DWORD HostFlags() override { return hostFlags; }
  bool MayHoldPointer() override { return false; }

  std::vector<std::string> heard;
  bool cancelNewWindows = false;
  // DOCHOSTUIFLAG bits. A test changes them before it shows a page, because the engine is expected
  // to follow them from one page to the next.
  DWORD hostFlags = 0;
};

// Holds the real windows an engine needs: a popup parent and, filling it, a child of the pane
// class. As a base class it is destroyed after the fixture's own members, so the engine is gone
// before its window. Destroying the parent takes the pane with it, and the last pump lets messages
// still waiting run while the desk session exists.
class Panes {
 protected:
  Panes() {
    parent_ = ::CreateWindowExA(0, "STATIC", "view", WS_POPUP | WS_VISIBLE, 100, 100, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
    pane_ = ::CreateWindowExA(0, browser::PaneClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, parent_,
                              nullptr, nullptr, nullptr);
  }
  ~Panes() {
    // A test may have destroyed the window already.
    if (::IsWindow(parent_)) ::DestroyWindow(parent_);
    desk::Pump();
  }
  HWND parent_ = nullptr;
  HWND pane_ = nullptr;
  desk::Session desk_;
};

// Gives each test a finished engine on a fake view and controller. The options replace what would
// reach outside the test: addresses to open are collected, and a request for a new controller is
// only counted. The constructor pumps and then clears the calls, so the tests see only what they
// cause themselves.
class WebView2EngineTest : public ::testing::Test, protected Panes {
 protected:
  WebView2EngineTest() {
    view_.Attach(new webview2_fakes::View);
    controller_.Attach(new webview2_fakes::Controller(view_));
    WebView2Engine::Options options;
    options.retryMs = kRetryMs;
    options.openOutside = [this](const std::string& url) { opened_.push_back(url); };
    // The callback is dropped, so no new controller ever arrives and the engine stays as the end
    // of the browser process left it.
    options.remake = [this](std::function<void(ICoreWebView2Controller*)>) { ++browserEnds_; };
    std::string why;
    engine_ = WebView2Engine::Create(pane_, &events_, controller_.Get(), std::move(options), &why);
    EXPECT_TRUE(engine_) << why;
    desk::Pump();
    view_->calls.clear();
  }
  // The engine goes first, while the fakes, the event list and the pane it uses are still there.
  ~WebView2EngineTest() override { engine_.reset(); }

  // Pumps first, because the engine delivers its events from the message loop. The list is emptied
  // as it is returned, so each call gives only what came since the last one. A test that must see
  // the state before the loop runs reads events_.heard directly.
  std::vector<std::string> Heard() {
    desk::Pump();
    return std::exchange(events_.heard, {});
  }
  std::vector<std::string> Calls() {
    desk::Pump();
    return std::exchange(view_->calls, {});
  }
  // A top-level page that starts, commits and completes.
  void Shows(const std::string& url) {
    // The id ties the three events to one navigation; the engine learns the address from the first
    // and gets only the id in the others.
    UINT64 id = view_->FireNavigationStarting({url})->start.id;
    view_->FireContentLoading(id);
    view_->FireNavigationCompleted({id});
  }
  // The launcher's own page loading in the empty page: true when it was
  // asked for (and then shown).
  bool OurPageLoads() {
    // Calls empties the list, so a second look at the same calls finds nothing. Only the last call
    // counts: earlier ones, such as the Navigate that failed, may stand before it.
    std::vector<std::string> calls = Calls();
    if (calls.empty() || calls.back().rfind("NavigateToString ", 0) != 0) return false;
    // Plays the navigation that NavigateToString causes in WebView2, which runs under about:blank
    // and not under the address that failed.
    UINT64 id = view_->FireNavigationStarting({"about:blank"})->start.id;
    view_->FireContentLoading(id);
    view_->FireNavigationCompleted({id});
    return true;
  }

  // Short enough to wait for in a test; three times this, 1500 ms, is the wait that shows no
  // further try comes.
  static constexpr UINT kRetryMs = 500;
  ComPtr<webview2_fakes::View> view_;
  ComPtr<webview2_fakes::Controller> controller_;
  ViewEvents events_;
  std::vector<std::string> opened_;
  int browserEnds_ = 0;
  std::unique_ptr<WebView2Engine> engine_;
};

TEST_F(WebView2EngineTest, WhatAPageMayDoIsSetBeforeItsFirstPage) {
  // The whole map is compared, so a setting missing here or set beyond these fails the test.
  // Script dialogs are off so that ScriptDialogOpening is raised, and the built-in error page is
  // off to leave room for the launcher's own. Context menus stay on because their items are
  // filtered one request at a time.
  const std::map<std::string, bool> expected = {
      {"AreDefaultScriptDialogsEnabled", false}, {"IsBuiltInErrorPageEnabled", false},
      {"IsStatusBarEnabled", false},             {"AreDevToolsEnabled", false},
      {"IsZoomControlEnabled", false},           {"AreHostObjectsAllowed", false},
      {"IsWebMessageEnabled", false},            {"AreDefaultContextMenusEnabled", true},
      {"AreBrowserAcceleratorKeysEnabled", false}, {"IsPinchZoomEnabled", false},
      {"IsSwipeNavigationEnabled", false},
  };
  EXPECT_EQ(view_->settings->values, expected);
  for (const char* event :
       {"NavigationStarting", "FrameNavigationStarting", "ContentLoading", "NavigationCompleted",
        "FrameNavigationCompleted", "NewWindowRequested", "ProcessFailed", "StatusBarTextChanged",
        "LaunchingExternalUriScheme", "DownloadStarting", "PermissionRequested", "ScriptDialogOpening",
        "ContainsFullScreenElementChanged", "WindowCloseRequested", "ContextMenuRequested",
        "BasicAuthenticationRequested"})
    EXPECT_TRUE(view_->Registered(event)) << event;
  // Only the script against printing is there from the start; the one that hides scroll bars
  // depends on the view's flags and comes with a page.
  ASSERT_EQ(view_->documentScripts.size(), 1u);
  EXPECT_EQ(view_->documentScripts[0], browser::webview2::kNoPrintScript);
  EXPECT_EQ(controller_->bounds.right, 640);
  EXPECT_TRUE(controller_->visible);
  EXPECT_EQ(controller_->scale, 1.0) << "the launcher's scale, not the monitor's";
  EXPECT_FALSE(controller_->detectsMonitorScale);

  // The fixture still holds the view and the controller, so what the engine did to them on its way
  // out can be read after it is gone.
  engine_.reset();
  EXPECT_TRUE(controller_->closed);
  EXPECT_FALSE(view_->Registered("NavigationStarting")) << "every handler removed with the engine";
}

TEST_F(WebView2EngineTest, NavigationsGoWhereThePageRulesSayInTheTopPageAndInFrames) {
  struct Case {
    const char* url;
    bool frame;
    bool user;
    bool cancelled;
  };
  // The same address can get a different answer by place: data: may fill a frame but not the top
  // page, even when the user asks for it. The file address with server_id=1 shows that a query
  // like a game's does not let a local file in, and the upper-case HTTPS that the scheme is
  // compared without regard to case.
  const Case cases[] = {
      {"http://127.0.0.1:8765/wdlogin", false, false, false},
      {"HTTPS://login.example/", false, false, false},
      {"about:blank", false, false, false},
      {"http://127.0.0.1:8765/game?server_id=7", true, false, false},
      {"about:blank", true, false, false},
      {"data:text/html,<p>frame</p>", true, false, false},
      {"data:text/html,<p>top</p>", false, true, true},
      {"file:///C:/windows/win.ini?server_id=1", false, true, true},
      {"file:///C:/windows/win.ini", true, true, true},
      {"tel:+861012345678", false, true, true},
      {"steam://run/1", true, true, true},
      {"mailto:gm@example.com", false, false, true},
      {"", false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_->FireNavigationStarting({c.url, c.user}, c.frame)->cancel != FALSE, c.cancelled)
        << c.url << (c.frame ? " in a frame" : "");
  }
  // A navigation that only starts is not reported; the view hears of a page from its commit on.
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(opened_.empty()) << "mail only on the player's action";
}

// ContentLoading is the commit: the new document is there before its
// content; the hand-over acts on it.
TEST_F(WebView2EngineTest, CommitsAndCompletionsReachTheViewTopPageAndFramesApart) {
  // The redirect comes with the same id, so the engine has to replace the address it keeps for it:
  // the page started as the login page, but the view hears the game's address at commit and at
  // completion.
  UINT64 top = view_->FireNavigationStarting({kLogin})->start.id;
  EXPECT_FALSE(view_->FireNavigationStarting({kGame, false, true, top})->cancel) << "a redirect";
  view_->FireContentLoading(top);
  // No ContentLoading is fired for the frame, yet the view is to hear both a commit and a
  // completion for it, in that order.
  UINT64 frame = view_->FireNavigationStarting({"http://127.0.0.1:8765/news"}, true)->start.id;
  view_->FireNavigationCompleted({frame}, true);
  // Reads the list without pumping; Heard would run the loop and deliver the events this line
  // expects to be still waiting.
  EXPECT_TRUE(events_.heard.empty()) << "events come from the message loop, never inside WebView2's";
  view_->FireNavigationCompleted({top});
  EXPECT_EQ(Heard(), (std::vector<std::string>{
                         "committed " + kGame,
                         "committed http://127.0.0.1:8765/news (frame)",
                         "complete http://127.0.0.1:8765/news (frame)",
                         "complete " + kGame,
                     }));
  // The fake's source is set by hand, since the engine is expected to answer from the view's own
  // address once a page is shown.
  view_->source = kGame;
  EXPECT_EQ(engine_->LocationUrl(), kGame);
  EXPECT_EQ(engine_->TopDocument(), browser::DocumentKind::Html);
}

TEST_F(WebView2EngineTest, AFailedTopPageGivesWayToTheLaunchersPageWhichTriesAgainByItself) {
  desk::StartDebugCapture();
  engine_->Navigate(kLogin);
  UINT64 id = view_->FireNavigationStarting({kLogin})->start.id;
  view_->FireContentLoading(id, true);  // the browser's own error page is off: its stand-in is no page
  view_->FireNavigationCompleted({id, false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, 0});
  std::string said = desk::TakeDebugCapture();
  EXPECT_NE(said.find("velnariquorleth: cannot load " + kLogin + ": cannot connect to the server"), std::string::npos)
      << said;
  std::vector<std::string> calls = view_->calls;
  ASSERT_TRUE(OurPageLoads()) << ::testing::PrintToString(calls);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"committed " + kLogin, "complete " + kLogin}));
  EXPECT_EQ(engine_->LocationUrl(), kLogin) << "a reload tries the page that failed";

  // Nothing is fired here: the try comes from the engine's own timer, so the loop is pumped until
  // a call shows up, for at most five seconds.
  ASSERT_TRUE(desk::PumpUntil([&] { return !view_->calls.empty(); }, 5000)) << "tried again";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + kLogin}));
  Shows(kLogin);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"committed " + kLogin, "complete " + kLogin}));
  // The login page has been shown by now, so three retry periods must pass without a call.
  EXPECT_FALSE(desk::PumpUntil([&] { return !view_->calls.empty(); }, 3 * kRetryMs)) << "shown: no more tries";
}

TEST_F(WebView2EngineTest, WhatEndsANavigationWithoutItsPage) {
  struct Case {
    const char* what;
    std::string url;
    bool committed;
    NavigationEnd end;
    bool fails;
  };
  // An unsuccessful completion is not always a failure. A cancelled navigation was stopped on
  // purpose, and a 404 after a commit has the server's own page on view. The 503 has no commit, so
  // nothing is on view and the launcher's page has to take the place, as it does for a name not
  // found.
  const Case cases[] = {
      {"stopped on purpose (a hand-over)", kGame, false, {0, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0},
       false},
      {"the server's own error page", kLogin, true, {0, false, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 404}, false},
      {"a name not found", kLogin, false, {0, false, COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, 0}, true},
      {"an HTTP error with nothing shown", kLogin, false, {0, false, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 503}, true},
  };
  // Taken by value, because the id is known only once the navigation has started and is then
  // written into the case's end.
  for (Case c : cases) {
    UINT64 id = view_->FireNavigationStarting({c.url})->start.id;
    if (c.committed) view_->FireContentLoading(id);
    c.end.id = id;
    view_->FireNavigationCompleted(c.end);
    std::vector<std::string> calls = Calls();
    bool failed = !calls.empty() && calls.back().rfind("NavigateToString", 0) == 0;
    EXPECT_EQ(failed, c.fails) << c.what;
    if (c.fails) {
      EXPECT_EQ(engine_->LocationUrl(), c.url) << "shown under the address that failed: " << c.what;
    }
    Heard();
    // One engine serves all the cases, so each must leave nothing behind. Stop ends what the case
    // began, and Calls comes after it to drop any call that Stop itself makes.
    engine_->Stop();
    Calls();
  }
}

TEST_F(WebView2EngineTest, APageAskedForBeforeTheLaunchersPageIsOnItsWayGoesThere) {
  engine_->Navigate(kLogin);
  UINT64 id = view_->FireNavigationStarting({kLogin})->start.id;
  // No pump follows the failure, so the launcher's page is still only due. The Navigate below must
  // take its place: the calls hold two Navigate lines and no NavigateToString.
  view_->FireNavigationCompleted({id, false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, 0});
  engine_->Navigate(kGame);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + kLogin, "Navigate " + kGame}));
}

TEST_F(WebView2EngineTest, APageAskedForThatGoesWhereNoPageIsShownOrToARefusedPortFailed) {
  desk::StartDebugCapture();
  engine_->Navigate(kLogin);
  UINT64 id = view_->FireNavigationStarting({kLogin})->start.id;
  // The redirect carries the id of the page that was asked for. With nothing committed yet,
  // refusing it leaves the view empty, so it counts as a failed load and brings the launcher's
  // page instead of being dropped silently.
  EXPECT_TRUE(view_->FireNavigationStarting({"file:///C:/Users/player/login.html", false, true, id})->cancel);
  EXPECT_TRUE(OurPageLoads());
  // Port 9 is one that browsers refuse to connect to. The engine cancels the navigation itself and
  // says why, and the launcher's page follows as for other failures.
  EXPECT_TRUE(view_->FireNavigationStarting({"http://127.0.0.1:9/wdlogin"})->cancel);
  EXPECT_TRUE(OurPageLoads());
  std::string said = desk::TakeDebugCapture();
  EXPECT_NE(said.find("cannot load " + kLogin + ": it went to an address the launcher does not show: file:///C:/Users/"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("cannot load http://127.0.0.1:9/wdlogin: the browser does not connect to port 9"),
            std::string::npos)
      << said;
  // Once a page has committed, a link of its to such an address only does nothing.
  Shows(kLogin);
  // Drops what the earlier steps called, so that the empty list below speaks for the refused link
  // alone: the page on view stays and no launcher's page replaces it.
  Calls();
  EXPECT_TRUE(view_->FireNavigationStarting({"file:///C:/Users/player/login.html", true})->cancel);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(WebView2EngineTest, NewWindowsNeverOpenInWebView2AndLeaveOnlyOnThePlayersAction) {
  struct Case {
    const char* what;
    std::string url;
    bool user;
    bool viewCancels;
    std::vector<std::string> opened;
  };
  // An address leaves the launcher only when the user acted, the view did not take the request and
  // the scheme may go out; each case with an empty list breaks one of these. The mail case keeps
  // its subject, while the attach field, which names a local file, is removed.
  const Case cases[] = {
      {"a target link clicked", "http://127.0.0.1:8765/news", true, false, {"http://127.0.0.1:8765/news"}},
      {"window.open by the page itself", "http://127.0.0.1:8765/ad", false, false, {}},
      {"a hand-over the view takes", kGame, true, true, {}},
      {"a local file", "file:///C:/windows/win.ini", true, false, {}},
      {"mail, without its attachments", "mailto:gm@example.com?attach=C:\\secret.txt&subject=hi", true, false,
       {"mailto:gm@example.com?subject=hi"}},
  };
  // The login page has to be committed first, because its address is the referrer in the lines
  // below.
  Shows(kLogin);
  Heard();
  for (const Case& c : cases) {
    opened_.clear();
    events_.cancelNewWindows = c.viewCancels;
    // Handled is set in every case, also where nothing is opened; otherwise WebView2 would open a
    // window of its own.
    EXPECT_TRUE(view_->FireNewWindowRequested(c.url, c.user)->handled) << c.what;
    EXPECT_EQ(Heard(), (std::vector<std::string>{"new window " + c.url + " from " + kLogin + " flags " +
                                                 std::to_string(c.user ? NWMF_USERINITED : 0)}))
        << c.what;
    EXPECT_EQ(opened_, c.opened) << c.what;
  }
}

TEST_F(WebView2EngineTest, MailGoesToTheMailProgramOnThePlayersActionOnlyAndNoOtherProgramStarts) {
  // %61 is the letter a, so the field name is attach once decoded: the filter has to decode names
  // before it compares them. Mail can arrive by a top navigation, by a frame's or by the external
  // scheme event, and all three are cancelled in WebView2 and handed to openOutside instead.
  EXPECT_TRUE(view_->FireNavigationStarting({"mailto:gm@example.com?%61ttach=C:\\x&subject=hi", true})->cancel);
  EXPECT_TRUE(view_->FireNavigationStarting({"mailto:gm@example.com?body=frame", true}, true)->cancel);
  EXPECT_TRUE(view_->FireLaunchingExternalUriScheme("mailto:gm@example.com", true)->cancel);
  // The same address without the user's action and, after it, another scheme with it: neither may
  // add to the three entries expected.
  EXPECT_TRUE(view_->FireLaunchingExternalUriScheme("mailto:gm@example.com", false)->cancel);
  EXPECT_TRUE(view_->FireLaunchingExternalUriScheme("ms-settings:privacy", true)->cancel);
  EXPECT_EQ(opened_, (std::vector<std::string>{"mailto:gm@example.com?subject=hi",
                                               "mailto:gm@example.com?body=frame", "mailto:gm@example.com"}));
}

TEST_F(WebView2EngineTest, NothingIsDownloadedNoPermissionIsGivenAndNoPageCloseItsView) {
  auto download = view_->FireDownloadStarting();
  // Both answers are needed: cancel stops the transfer, and handled keeps the browser's own
  // download bar away.
  EXPECT_TRUE(download->cancel);
  EXPECT_TRUE(download->handled) << "no download bar";
  for (COREWEBVIEW2_PERMISSION_KIND kind :
       {COREWEBVIEW2_PERMISSION_KIND_MICROPHONE, COREWEBVIEW2_PERMISSION_KIND_CAMERA,
        COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION, COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
        COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ, COREWEBVIEW2_PERMISSION_KIND_MULTIPLE_AUTOMATIC_DOWNLOADS,
        COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE, COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS,
        COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT, COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION}) {
    // The answer must not depend on the kind, so a kind without a name of its own is in the list
    // too. Deny alone would not do: handled is checked beside it.
    auto asked = view_->FirePermissionRequested(kind, true);
    EXPECT_EQ(asked->state, COREWEBVIEW2_PERMISSION_STATE_DENY) << kind;
    EXPECT_TRUE(asked->handled) << "no prompt in any frame: " << kind;
  }
  view_->FireWindowCloseRequested();
  // The controller's bounds follow the pane, so a page that asks for full screen must leave them
  // as they were.
  RECT before = controller_->bounds;
  view_->FireContainsFullScreenElementChanged();
  EXPECT_EQ(controller_->bounds, before) << "full screen stays inside the view";
  EXPECT_TRUE(Heard().empty());
  EXPECT_FALSE(controller_->closed);
}

TEST_F(WebView2EngineTest, OnlyTheTopPagesOwnSiteMayAskForALogin) {
  struct Case {
    const char* uri;
    bool cancelled;
  };
  // A site is scheme, host and port together; the path and the case of the scheme do not matter.
  // So port 8766 is refused, and so is localhost, although it names the same machine. The last
  // case begins with the login site's text but has another host, so comparing beginnings would
  // wrongly let it pass.
  const Case cases[] = {
      {"http://127.0.0.1:8765/members/", false},
      {"HTTP://127.0.0.1:8765/wdlogin/form", false},
      {"http://127.0.0.1:8766/", true},
      {"http://localhost:8765/frame", true},
      {"https://127.0.0.1:8765/", true},
      {"http://127.0.0.1:8765.evil.example/", true},
  };
  // Without a committed page there is no site to compare with, so even the login page's own
  // address is refused.
  EXPECT_TRUE(view_->FireBasicAuthenticationRequested(kLogin)->cancel) << "no top page yet";
  Shows(kLogin);
  for (const Case& c : cases) EXPECT_EQ(view_->FireBasicAuthenticationRequested(c.uri)->cancel != FALSE, c.cancelled) << c.uri;
}

TEST_F(WebView2EngineTest, OnlyTheQuestionWhetherToLeaveIsAnsweredAndThatYes) {
  struct Case {
    COREWEBVIEW2_SCRIPT_DIALOG_KIND kind;
    bool accepted;
  };
  // With the default dialogs off, a dialog that is not accepted counts as dismissed, so confirm
  // gives the page false and no box appears. The question before leaving is accepted, since a
  // refusal would let a page hold the launcher on itself.
  for (Case c : {Case{COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT, false}, Case{COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, false},
                 Case{COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT, false},
                 Case{COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD, true}})
    EXPECT_EQ(view_->FireScriptDialogOpening(c.kind)->accepted, c.accepted) << c.kind;
}

TEST_F(WebView2EngineTest, TheContextMenuKeepsTheEditingItemsOnly) {
  struct Case {
    std::vector<std::string> offered;
    std::vector<std::string> kept;
  };
  // Separators have to be tidied after the filter. In the last case the two link items go, which
  // leaves a separator in front of copy, and print goes, which leaves two behind it; all three are
  // removed and copy stands alone. In the second, the one between paste and selectAll still
  // divides two kept items and stays.
  const Case cases[] = {
      {{"back", "forward", "reload", "-", "saveAs", "print", "-", "inspectElement"}, {}},
      {{"undo", "redo", "-", "cut", "copy", "paste", "pasteAndMatchStyle", "-", "selectAll", "-", "spellcheck"},
       {"cut", "copy", "paste", "-", "selectAll"}},
      {{"copyLinkToClipboard", "openLinkInNewWindow", "-", "copy", "-", "-", "print"}, {"copy"}},
  };
  for (const Case& c : cases) {
    auto menu = view_->FireContextMenuRequested(c.offered);
    EXPECT_EQ(menu->items->Names(), c.kept) << ::testing::PrintToString(c.offered);
    // With nothing kept the request is marked handled, which stops WebView2 from showing a menu;
    // otherwise it shows the filtered one.
    EXPECT_EQ(menu->handled != FALSE, c.kept.empty()) << "no menu at all when nothing is left";
  }
}

TEST_F(WebView2EngineTest, ACrashedOrHungPageIsLoadedAgainWithinTheBudgetThenSaysSo) {
  engine_->Navigate(kGame);
  Shows(kGame);
  Calls();
  Heard();
  desk::StartDebugCapture();
  // The first two failures do not end the top page's process, so they must not reload it or use up
  // any of the budget counted below.
  view_->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED);
  view_->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED);
  EXPECT_TRUE(Calls().empty()) << "a frame's process takes nothing of the top page's";
  int reloads = 0;
  // Exits and hangs alternate and draw on the same budget. No page is shown in between, and each
  // failure must give exactly one Navigate to the game's address; the next failure after the loop
  // is the first one beyond the budget.
  for (int i = 0; i < browser::page_rules::ReloadBudget::kReloads; ++i) {
    view_->FireProcessFailed(i % 2 ? COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE
                                   : COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    if (Calls() == std::vector<std::string>{"Navigate " + kGame}) ++reloads;
  }
  EXPECT_EQ(reloads, browser::page_rules::ReloadBudget::kReloads);
  view_->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  std::vector<std::string> calls = view_->calls;
  ASSERT_TRUE(OurPageLoads()) << "past the budget, a page says what happened";
  EXPECT_EQ(Heard(), (std::vector<std::string>{"committed " + kGame, "complete " + kGame}));
  std::string said = desk::TakeDebugCapture();
  EXPECT_NE(said.find("the page's process ended"), std::string::npos) << said;
  EXPECT_NE(said.find("the page's process stopped answering"), std::string::npos) << said;

  EXPECT_EQ(browserEnds_, 0);
  // The end of the browser process is another case than that of a page's: the controller is of no
  // more use, so it is closed, the handlers are removed and a new one is asked for once. The pump
  // comes first because the request may wait for the loop.
  view_->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  desk::Pump();
  EXPECT_EQ(browserEnds_, 1) << "a new browser process and controller asked for";
  EXPECT_TRUE(controller_->closed);
  EXPECT_FALSE(view_->Registered("NavigationStarting")) << "nothing of the ended process's view is kept";
}

TEST_F(WebView2EngineTest, TheStatusTextTheViewsFlagsTheBodyTheScaleAndTheSize) {
  // The same text twice is told once; the empty text is a change and has to reach the view, or the
  // old one would stay on show.
  view_->FireStatusBarTextChanged(kGame);
  view_->FireStatusBarTextChanged(kGame);
  view_->FireStatusBarTextChanged("");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"status " + kGame, "status "}));

  EXPECT_FALSE(engine_->SetBodyStyle("overflow", "hidden")) << "no document yet";
  // Set before the page shows, so the script against scroll bars is added beside the one from the
  // start, which makes two.
  events_.hostFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  Shows(kGame);
  desk::Pump();
  ASSERT_EQ(view_->documentScripts.size(), 2u);
  EXPECT_EQ(view_->documentScripts[1], browser::webview2::kNoScrollBarsScript);
  // The value ends up inside a quoted string of a script. Each single quote in it must be escaped,
  // or the text after the first one would run as code; the check looks for the whole value still
  // inside one string.
  EXPECT_TRUE(engine_->SetBodyAttribute("scroll", "no'; alert(1); '"));
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("b.setAttribute('scroll', 'no\\'; alert(1); \\'')"), std::string::npos) << calls[0];
  // With the flag gone, the next page takes back the second script by its id, and the first one
  // stays.
  events_.hostFlags = 0;
  Shows(kLogin);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RemoveScript script2"}));

  engine_->SetZoom(2.0);
  EXPECT_EQ(controller_->scale, 2.0);
  ::SetWindowPos(pane_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  // No pump is needed: SetWindowPos sends its size message directly, so the new bounds are there
  // when it returns.
  EXPECT_EQ(controller_->bounds, (RECT{0, 0, 300, 200}));
  ::SetFocus(pane_);
  EXPECT_GE(controller_->focusMoves, 1) << "the keyboard goes to the page";
}

TEST_F(WebView2EngineTest, ClearingTheCacheClearsTheProfilesDiskCacheOnly) {
  EXPECT_TRUE(WebView2Engine::ClearProfileCache());
  desk::Pump();
  // The exact list matters: a wider kind would also wipe cookies and other data of the profile.
  EXPECT_EQ(view_->profile->cleared, (std::vector<COREWEBVIEW2_BROWSING_DATA_KINDS>{
                                         COREWEBVIEW2_BROWSING_DATA_KINDS_DISK_CACHE}));
  // The function is static and finds the profile through a living engine, so once the last engine
  // is gone it has to report false.
  engine_.reset();
  EXPECT_FALSE(WebView2Engine::ClearProfileCache()) << "no view to reach the profile";
}

TEST_F(WebView2EngineTest, AGoneViewHearsNothingMore) {
  engine_->Navigate(kLogin);
  UINT64 id = view_->FireNavigationStarting({kLogin})->start.id;
  // The commit is now waiting for the loop. Disconnect has to drop it as well as later events,
  // since the view may be gone by the time the loop runs; it also stops the load in progress.
  view_->FireContentLoading(id);
  engine_->Disconnect();
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + kLogin, "Stop"}));
}

// ---- The view until WebView2 is there, and where it cannot be.

class Loader {
 public:
  // The loader's entry point over a fake environment, as the real one hands
  // it over from the loop.
  static HRESULT STDAPICALLTYPE Create(PCWSTR, PCWSTR folder, ICoreWebView2EnvironmentOptions* options,
                                       ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    // The loader's entry is a plain function pointer with no object behind it, so all that a test
    // sets or reads here is static.
    folderGiven = folder ? folder : L"";
    targetGiven = webview2_fakes::EnvironmentOptionsRead::TargetVersion(options);
    // Holds a reference to the handler until the answer is given, which happens after this
    // function has returned.
    ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
    webview2_fakes::Later([done] {
      // Read when the answer is given, not when the environment is asked for. A failure therefore
      // arrives through the handler, while the call itself still returns S_OK.
      if (FAILED(result)) {
        done->Invoke(result, nullptr);
        return;
      }
      ComPtr<webview2_fakes::Environment> made;
      made.Attach(new webview2_fakes::Environment(false));
      environments.push_back(made);
      done->Invoke(S_OK, made.Get());
    });
    return S_OK;
  }
  static inline std::wstring folderGiven;
  static inline std::string targetGiven;
  static inline HRESULT result = S_OK;
  // Each environment made, in order.
  static inline std::vector<ComPtr<webview2_fakes::Environment>> environments;
  // Every controller of theirs, in the order they were made.
  static std::vector<ComPtr<webview2_fakes::Controller>> Controllers() {
    // Goes through the environments in the order they were made, so with two controllers in the
    // first environment, index 2 is the first controller of the second.
    std::vector<ComPtr<webview2_fakes::Controller>> all;
    for (const auto& environment : environments)
      all.insert(all.end(), environment->controllers.begin(), environment->controllers.end());
    return all;
  }
};

// The legacy control's place: a recording engine.
class StandInControlEngine final : public browser::Engine {
 public:
  // The list belongs to the test and is only pointed to, so the calls can still be read whatever
  // happens to the engine. Navigate alone is recorded; the other methods do nothing or give an
  // empty answer.
  explicit StandInControlEngine(std::vector<std::string>* calls) : calls_(calls) {}
  void Navigate(const std::string& url) override { calls_->push_back("legacy Navigate " + url); }
  void Stop() override {}
  void Reload() override {}
  void SetSilent(bool) override {}
  bool Silent() const override { return false; }
  void SetZoom(double) override {}
  bool Busy() const override { return false; }
  std::string LocationUrl() const override { return {}; }
  browser::DocumentKind TopDocument() const override { return browser::DocumentKind::None; }
  browser::BodyKind TopBody() const override { return browser::BodyKind::None; }
  bool SetBodyAttribute(const std::string&, const std::string&) override { return false; }
  bool SetBodyStyle(const std::string&, const std::string&) override { return false; }
  host::NativeChild* Widget() override { return nullptr; }
  void Disconnect() override {}

 private:
  std::vector<std::string>* calls_;
};

// Tests the engine a view gets at once, while its real engine is still being made. The source asks
// the shared environment for a controller, and the fallback gives the recording engine when that
// fails. The environment is passed as a plain pointer, so it has to outlive the engines; they are
// locals of the tests and go before the fixture does.
class DeferredEngineTest : public ::testing::Test, protected Panes {
 protected:
  DeferredEngineTest() {
    // Static state outlives a test, so the environments and the result of the last one must not
    // reach the next.
    Loader::environments.clear();
    Loader::result = S_OK;
    environment_ = std::make_unique<browser::webview2::SharedEnvironment>(
        browser::webview2::Loader{&Loader::Create, nullptr}, L"C:\\users\\player\\AppData\\Local\\VelnariQuorleth");
  }
  std::unique_ptr<browser::DeferredEngine> MakeEngine() {
    browser::webview2::SourceSetup setup;
    setup.environment = environment_.get();
    setup.fallback = [this](HWND, browser::EngineEvents*) -> std::unique_ptr<browser::Engine> {
      return std::make_unique<StandInControlEngine>(&legacy_);
    };
    return std::make_unique<browser::DeferredEngine>(
        pane_, &events_, std::make_unique<browser::webview2::WebView2Source>(pane_, setup));
  }
  size_t Controllers() const { return Loader::Controllers().size(); }
  ViewEvents events_;
  std::vector<std::string> legacy_;
  std::unique_ptr<browser::webview2::SharedEnvironment> environment_;
};

TEST_F(DeferredEngineTest, TheViewsFirstAsksWaitForTheEnvironmentAndTheController) {
  auto login = MakeEngine();
  // Neither the environment nor the controller exists yet. Both asks are kept, Busy reports true
  // meanwhile, and the controller gets the zoom and a single Navigate once it is there.
  login->SetZoom(2.0);
  login->Navigate(kLogin);
  EXPECT_TRUE(login->Busy());
  ASSERT_TRUE(desk::PumpUntil([&] { return Controllers() == 1; }, 5000));
  desk::Pump();
  EXPECT_EQ(Loader::folderGiven, L"C:\\users\\player\\AppData\\Local\\VelnariQuorleth");
  EXPECT_EQ(Loader::targetGiven, "114.0.1823.32");
  auto controller = Loader::Controllers()[0];
  EXPECT_EQ(controller->view->calls, (std::vector<std::string>{"Navigate " + kLogin}));
  EXPECT_EQ(controller->scale, 2.0);

  // A second view shares the environment: one browser process, one profile.
  auto game = MakeEngine();
  ASSERT_TRUE(desk::PumpUntil([&] { return Controllers() == 2; }, 5000));
  EXPECT_TRUE(legacy_.empty());

  // The browser process ended, for both views: one new environment, a
  // controller for each, the page again.
  controller->view->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  ASSERT_TRUE(desk::PumpUntil([&] { return Controllers() == 3; }, 5000));
  // The second view reports the same end separately. It must join the environment made for the
  // first one: the controllers go from two to three to four, but the environments only from one to
  // two.
  Loader::Controllers()[1]->view->FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  ASSERT_TRUE(desk::PumpUntil([&] { return Controllers() == 4; }, 5000));
  desk::Pump();
  EXPECT_EQ(Loader::environments.size(), 2u) << "one environment for the views, again";
  // Index 2 is the login view's new controller. The address was asked of the lost one, so the
  // engine has to remember it and ask again.
  EXPECT_EQ(Loader::Controllers()[2]->view->calls, (std::vector<std::string>{"Navigate " + kLogin}));
}

TEST_F(DeferredEngineTest, WhereWebView2CannotMakeTheViewTheLegacyControlTakesItAndTheLogSaysWhy) {
  // Set before the engine is made, because making it may already start the request.
  // ERROR_INVALID_STATE is 5023, or 0x139F, which gives the code 0x8007139F in the log line below.
  Loader::result = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  desk::StartDebugCapture();
  auto login = MakeEngine();
  login->Navigate(kLogin);
  ASSERT_TRUE(desk::PumpUntil([&] { return !legacy_.empty(); }, 5000));
  // The Navigate made before the failure is not lost: it is passed on to the engine that takes
  // over.
  EXPECT_EQ(legacy_, (std::vector<std::string>{"legacy Navigate " + kLogin}));
  std::string said = desk::TakeDebugCapture();
  EXPECT_NE(said.find("velnariquorleth: its user data folder is in use with other settings (0x8007139F): the pages "
                      "show in the legacy browser control"),
            std::string::npos)
      << said;
  EXPECT_EQ(Controllers(), 0u);
}

TEST(WebView2Views, AViewOfARuntimeTooOldIsNoWebView2View) {
  ComPtr<webview2_fakes::OldController> controller;
  controller.Attach(new webview2_fakes::OldController);
  std::string why;
  HWND pane = ::CreateWindowExA(0, browser::PaneClassName(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
  // Create has to fail without touching the events, which are null here, and to leave the reason
  // in why. The version it names is the same one the environment's options ask for.
  EXPECT_FALSE(WebView2Engine::Create(pane, nullptr, controller.Get(), {}, &why));
  EXPECT_EQ(why, "the WebView2 runtime is older than 114.0.1823.32");
  ::DestroyWindow(pane);
}

// ---- Which engine runs.

TEST(WebView2Choice, WebView2WhereItsRuntimeIsFoundTheLegacyControlElsewhereOrWhenAsked) {
  using browser::webview2::ChooseEngine;
  using browser::webview2::EngineSetting;
  struct Case {
    EngineSetting setting;
    const char* version;
    bool webView2;
    const char* line;
  };
  // Handed to every call, but it may appear only in the lines of the cases with an empty version,
  // which stands for no runtime found. Where a version is given the text must leave it out, also
  // when the setting picks the legacy control.
  const char* why = "no WebView2 runtime is installed (0x80070002)";
  const Case cases[] = {
      {EngineSetting::Auto, "130.0.2849.80", true, "the pages show in WebView2 (runtime 130.0.2849.80)"},
      {EngineSetting::WebView2, "130.0.2849.80", true, "the pages show in WebView2 (runtime 130.0.2849.80)"},
      {EngineSetting::Auto, "", false,
       "the pages show in the legacy browser control: no WebView2 runtime is installed (0x80070002)"},
      {EngineSetting::WebView2, "", false,
       "the setting Engine=webview2 asks for WebView2, but no WebView2 runtime is installed (0x80070002): the pages "
       "show in the legacy browser control"},
      {EngineSetting::Legacy, "130.0.2849.80", false,
       "the pages show in the legacy browser control, as the setting Engine=legacy asks"},
  };
  for (const Case& c : cases) {
    auto choice = ChooseEngine(c.setting, c.version, why);
    EXPECT_EQ(choice.webView2, c.webView2) << c.line;
    EXPECT_EQ(choice.line, c.line);
  }
  using browser::webview2::ParseEngineSetting;
  // Names are read without regard to case. An unknown or empty name gives no value instead of
  // Auto, so the caller can tell a wrong setting from a chosen one.
  EXPECT_EQ(ParseEngineSetting("WebView2"), EngineSetting::WebView2);
  EXPECT_EQ(ParseEngineSetting("LEGACY"), EngineSetting::Legacy);
  EXPECT_EQ(ParseEngineSetting("auto"), EngineSetting::Auto);
  EXPECT_FALSE(ParseEngineSetting("edge"));
  EXPECT_FALSE(ParseEngineSetting(""));
}

}  // namespace
