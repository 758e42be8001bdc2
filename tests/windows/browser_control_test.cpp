// The WebBrowser control's engine at its seam: each of the control's events
// fired as the control fires it (control_event_source.h), with a stand-in
// for the control, and what the views hear, what the control is told, what
// opens outside the launcher and the cancel answers the control reads back.
// The site's answers to MSHTML (host flags, message boxes, commands, keys,
// download control, the context menu) on the site itself.
#include <gtest/gtest.h>

#include <docobj.h>
#include <mshtmcid.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <shobjidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/engine/browser_control/browser_emulation.h"
#include "browser/engine/browser_control/browser_events_sink.h"
#include "browser/engine/browser_control/control_engine.h"
#include "browser/engine/browser_control/control_site.h"
#include "browser/engine/browser_control/navigate_error_reason.h"
#include "browser/engine/browser_control/page_menu.h"
#include "browser/engine/browser_control/platform_ids.h"
#include "browser/engine/browser_control/refused_keys.h"
#include "browser/engine/browser_control/status_text.h"
#include "browser/engine/page_rules/player_action.h"
#include "control_event_source.h"
#include "support/desk.h"

namespace {

using browser::control::BrowserEventsSink;
using browser::control::Control;
using browser::control::ControlEngine;
using browser::control::ControlEvents;
using browser::control::ControlSite;
using browser::control::SiteOwner;
using control_test::EventSource;

// Initialised while the program starts up, before main, so the call is made ahead of every test
// here.
const bool kDebugOutputShown = desk::ShowDebugOutput();

// A browser object of the control's: the top page's or a frame's.
class Window final : public ComObject<IDispatch> {
 public:
  // Only its identity counts: the engine is told of a window by its IDispatch pointer, and
  // StandInControl compares that pointer with the top page's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return Offer(out, iid == IID_IUnknown || iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr);
  }
};

// The control, as far as the engine asks it: its calls recorded.
class StandInControl final : public Control {
 public:
  // Both pointers are borrowed from the fixture, which outlives the control: it destroys the
  // engine first and its own members after.
  StandInControl(std::vector<std::string>* calls, IDispatch* top) : calls_(calls), top_(top) {}
  void Navigate(const std::string& url) override {
    calls_->push_back("Navigate " + url);
    location_ = url;
  }
  void Stop() override { calls_->push_back("Stop"); }
  void SetSilent(bool silent) override { calls_->push_back(silent ? "Silent on" : "Silent off"); }
  void Zoom(int percent) override { calls_->push_back("Zoom " + std::to_string(percent)); }
  bool Busy() const override { return false; }
  std::string LocationUrl() const override { return location_; }
  IDispatch* Document() const override { return nullptr; }
  bool IsTopWindow(IDispatch* window) const override { return window == top_; }
  void Place(const RECT& rect) override {
    calls_->push_back("Place " + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top));
  }
  bool TranslateKey(MSG* msg) override {
    calls_->push_back("TranslateKey " + std::to_string(msg->wParam));
    return takesKeys;
  }
  bool ShowsPages() const override { return showsPages; }
  bool takesKeys = false;
  bool showsPages = true;

 private:
  std::vector<std::string>* calls_;
  IDispatch* top_;
  std::string location_;
};

// The view's side: what it hears, and how it answers new windows.
class ViewEvents final : public browser::EngineEvents {
 public:
  void NavigationCommitted(const std::string& url, bool mainFrame) override {
    heard.push_back("committed " + url + (mainFrame ? "" : " (frame)"));
  }
  void DocumentComplete(const std::string& url, bool mainFrame) override {
    heard.push_back("complete " + url + (mainFrame ? "" : " (frame)"));
  }
  void StatusTextChanged(const std::string& text) override { heard.push_back("status " + text); }
  // True means that the view takes the new window itself, so nothing is to open outside.
  bool NewWindowRequested(const std::string& url, const std::string& referrer, DWORD flags) override {
    heard.push_back("new window " + url + " from " + referrer + " flags " + std::to_string(flags));
    return cancelNewWindows;
  }
  DWORD HostFlags() override { return hostFlags; }
  bool MayHoldPointer() override { return false; }

  std::vector<std::string> heard;
  bool cancelNewWindows = false;
  DWORD hostFlags = 0;
};

class ControlEngineTest : public ::testing::Test {
 protected:
  // The engine makes its control through a factory, and Create calls that before it returns. The
  // factory hands over a StandInControl and keeps what the tests need: the sink that hears the
  // control's events and the engine's answers as the site's owner. From then on a test fires
  // events through source_, reads the engine's orders from calls_ and the view's news from view_.
  ControlEngineTest() {
    top_.Attach(new Window);
    frame_.Attach(new Window);
    parent_ = ::CreateWindowExA(0, "STATIC", "view", WS_POPUP | WS_VISIBLE, 100, 100, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
    pane_ = ::CreateWindowExA(0, browser::PaneClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, parent_,
                              nullptr, nullptr, nullptr);
    ControlEngine::Options options;
    options.retryMs = kRetryMs;
    options.openOutside = [this](const std::string& url) { opened_.push_back(url); };
    // The clock is read through this, so moving now_ in a test moves the time the engine sees;
    // retries still wait on real time.
    options.nowMs = [this] { return now_; };
    engine_ = ControlEngine::Create(
        pane_, &view_,
        [this](HWND, ControlEvents& events, SiteOwner& owner) -> std::unique_ptr<Control> {
          // Attach takes over the reference the new object is born with; a plain assignment would
          // add a second one that nobody releases.
          sink_.Attach(new BrowserEventsSink(&events));
          owner_ = &owner;
          auto control = std::make_unique<StandInControl>(&calls_, top_.Get());
          control_ = control.get();
          return control;
        },
        std::move(options));
    source_ = std::make_unique<EventSource>(sink_.Get());
    calls_.clear();
  }
  ~ControlEngineTest() override {
    // The engine goes first, while its pane still stands. The fixture holds a reference to the
    // sink, so the sink outlives the engine that its events went to and is told to let go of it
    // before the last pump.
    engine_.reset();
    if (sink_) sink_->Forget();
    ::DestroyWindow(parent_);
    desk::Pump();
  }

  // What the engine posted reaches the view from the message loop.
  std::vector<std::string> Heard() {
    // Events are posted, so the queue has to be pumped first. Exchanging with an empty list means
    // each call tells just what came since the last.
    desk::Pump();
    return std::exchange(view_.heard, {});
  }
  std::vector<std::string> Calls() {
    desk::Pump();
    return std::exchange(calls_, {});
  }
  // A press of the player's in the page.
  void PlayerClicks() {
    MSG msg{pane_, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {}};
    engine_->PreTranslateInput(&msg);
  }

  static constexpr UINT kRetryMs = 500;
  std::int64_t now_ = 100'000;  // the clock the player's actions are timed by
  Microsoft::WRL::ComPtr<Window> top_, frame_;
  HWND parent_ = nullptr;
  HWND pane_ = nullptr;
  ViewEvents view_;
  std::vector<std::string> calls_;
  std::vector<std::string> opened_;
  Microsoft::WRL::ComPtr<BrowserEventsSink> sink_;
  SiteOwner* owner_ = nullptr;
  StandInControl* control_ = nullptr;
  std::unique_ptr<ControlEngine> engine_;
  std::unique_ptr<EventSource> source_;
  // Being a member, the session is there before the constructor's body makes its windows, and is
  // destroyed after the destructor's body has pumped for the last time.
  desk::Session desk_;
};

TEST_F(ControlEngineTest, NavigationsGoWhereThePageRulesSayInTheTopPageAndInFrames) {
  struct Case {
    const char* url;
    bool frame;
    bool cancelled;
  };
  // The last field is the cancel answer: true means the control must not go there. Upper and lower
  // case in the scheme make no difference, and a server_id in the query does not let a file
  // address through.
  const Case cases[] = {
      {"http://127.0.0.1:8765/wdlogin", false, false},
      {"HTTPS://login.example/", false, false},
      {"http://127.0.0.1:8765/game?server_id=7", true, false},
      {"about:blank", true, false},
      {"data:text/html,<p>frame</p>", true, false},
      {"javascript:login()", false, false},  // the page's own script
      {"file:///C:/windows/win.ini?server_id=1", false, true},
      {"file:///C:/windows/win.ini", true, true},
      {"res://ieframe.dll/navcancl.htm", false, true},
      {"tel:+861012345678", false, true},
      {"steam://run/1", true, true},
      {"", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source_->BeforeNavigate2(c.frame ? frame_.Get() : top_.Get(), c.url), c.cancelled)
        << c.url << (c.frame ? " in a frame" : "");
  }
  // Refused addresses are neither reported to the view nor, with no press before them, opened
  // outside.
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ControlEngineTest, ANavigationWhoseAddressCannotBeReadIsNotLetThrough) {
  // Starts as "do not cancel", so the VARIANT_TRUE read afterwards must have been written by the
  // sink.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT empty;
  ::VariantInit(&empty);
  // A number where the control passes text: there is no address to check.
  VARIANT notText = control_test::Number(42);
  source_->Fire(DISPID_BEFORENAVIGATE2,
                {control_test::Dispatch(top_.Get()), control_test::ByReference(&notText), empty, empty, empty, empty,
                 control_test::CancelOut(&cancel)});
  EXPECT_EQ(cancel, VARIANT_TRUE);
  // An event of another layout is not heard at all.
  EXPECT_EQ(source_->Fire(DISPID_NAVIGATECOMPLETE2, {control_test::Number(1)}), S_OK);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ControlEngineTest, CommitsAndCompletionsReachTheViewTopPageAndFramesApart) {
  source_->BeforeNavigate2(top_.Get(), "http://127.0.0.1:8765/wdlogin");
  source_->NavigateComplete2(top_.Get(), "http://127.0.0.1:8765/wdlogin");
  source_->BeforeNavigate2(frame_.Get(), "http://127.0.0.1:8765/news");
  source_->NavigateComplete2(frame_.Get(), "http://127.0.0.1:8765/news");
  source_->DocumentComplete(frame_.Get(), "http://127.0.0.1:8765/news");
  source_->DocumentComplete(top_.Get(), "http://127.0.0.1:8765/wdlogin");
  // view_.heard is read directly, since Heard would pump and deliver the posted events.
  EXPECT_TRUE(view_.heard.empty()) << "events come from the message loop, never inside the control's";
  EXPECT_EQ(Heard(), (std::vector<std::string>{
                         "committed http://127.0.0.1:8765/wdlogin",
                         "committed http://127.0.0.1:8765/news (frame)",
                         "complete http://127.0.0.1:8765/news (frame)",
                         "complete http://127.0.0.1:8765/wdlogin",
                     }));
}

TEST_F(ControlEngineTest, TheStatusTextIsTheLinkUnderThePointerNotTheControlsProgress) {
  source_->StatusTextChange("http://127.0.0.1:8765/game?server_id=3");
  source_->StatusTextChange("http://127.0.0.1:8765/game?server_id=3");  // again: no change
  source_->StatusTextChange("Waiting for http://127.0.0.1:8765/servers...");
  source_->StatusTextChange("正在打开网页 http://127.0.0.1:8765/");
  source_->StatusTextChange("Done");
  source_->StatusTextChange("");  // the pointer left the link
  source_->StatusTextChange("javascript:pick(4)");
  // Seven texts give three reports. The repeat is dropped, and progress texts are passed over
  // without clearing the link shown; the empty text does clear it.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"status http://127.0.0.1:8765/game?server_id=3", "status ",
                                               "status javascript:pick(4)"}));
}

TEST_F(ControlEngineTest, NewWindowsNeverOpenInTheControlAndLeaveOnlyOnThePlayersClick) {
  struct Case {
    const char* what;
    const char* url;
    DWORD flags;
    bool clicked;
    bool viewCancels;
    std::vector<std::string> opened;
  };
  // An address opens outside when four things hold together: the control flags it as asked for by
  // the user, the player has pressed something, the view has not taken it, and it is an address
  // allowed outside. Each refused case lacks one of the four.
  const Case cases[] = {
      {"flagged by the control, but the player did nothing", "http://127.0.0.1:8765/news", NWMF_USERINITED, false,
       false, {}},
      {"a target link clicked", "http://127.0.0.1:8765/news", NWMF_USERINITED | NWMF_FIRST, true, false,
       {"http://127.0.0.1:8765/news"}},
      {"Shift and a click", "https://example.com/", NWMF_USERREQUESTED, true, false, {"https://example.com/"}},
      {"window.open by the page itself", "http://127.0.0.1:8765/ad", 0, true, false, {}},
      {"a hand-over the view takes", "http://127.0.0.1:8765/game?server_id=2", NWMF_USERINITED, true, true, {}},
      {"a local file", "file:///C:/windows/win.ini", NWMF_USERINITED, true, false, {}},
  };
  for (const Case& c : cases) {
    opened_.clear();
    view_.cancelNewWindows = c.viewCancels;
    // The case without a press comes first. The clock stands still in this test, so a press left
    // over from an earlier case could still count.
    if (c.clicked) PlayerClicks();
    EXPECT_TRUE(source_->NewWindow3(c.url, "http://127.0.0.1:8765/wdlogin", c.flags)) << c.what;
    // Heard also pumps the loop, which has to happen before opened_ is looked at: the view is
    // asked first, and the opening follows its answer.
    EXPECT_EQ(Heard(), (std::vector<std::string>{std::string("new window ") + c.url +
                                                 " from http://127.0.0.1:8765/wdlogin flags " +
                                                 std::to_string(c.flags)}))
        << c.what;
    EXPECT_EQ(opened_, c.opened) << c.what;
  }
}

TEST_F(ControlEngineTest, OneClickOpensOneThingOutsideAndMailGoesWithoutAttachments) {
  PlayerClicks();
  // The press is spent by this first opening, so neither /b nor the mail address after it opens.
  source_->NewWindow3("http://127.0.0.1:8765/a", "", NWMF_USERINITED);
  source_->NewWindow3("http://127.0.0.1:8765/b", "", NWMF_USERINITED);
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com?attach=C:\\secret.txt&subject=hi"));
  desk::Pump();
  EXPECT_EQ(opened_, (std::vector<std::string>{"http://127.0.0.1:8765/a"}));

  opened_.clear();
  PlayerClicks();
  EXPECT_TRUE(source_->BeforeNavigate2(frame_.Get(), "mailto:gm@example.com?attach=C:\\secret.txt&subject=hi"));
  // A mail address is opened during the event itself, without a pump; the attach field is cut out
  // and the subject stays.
  EXPECT_EQ(opened_, (std::vector<std::string>{"mailto:gm@example.com?subject=hi"}));

  opened_.clear();
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com")) << "no click since";
  // Bit 30 of lParam says the key was down before. Such a repeat is no new press, or a key held
  // down would allow one opening after another.
  MSG repeat{pane_, WM_KEYDOWN, VK_RETURN, 1 << 30, 0, {}};  // a held key's repeat
  engine_->PreTranslateInput(&repeat);
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com"));
  EXPECT_TRUE(opened_.empty());
  MSG press{pane_, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  engine_->PreTranslateInput(&press);
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com"));
  EXPECT_EQ(opened_, (std::vector<std::string>{"mailto:gm@example.com"}));
}

// A link, a frame, a new window: every way to the desktop goes without
// attachments (decoded before they are matched) and with nothing that ends
// a quoted argument of the handler's command line.
TEST_F(ControlEngineTest, WhatReachesTheDesktopIsTheSameByEveryPath) {
  struct Case {
    const char* url;
    const char* opened;
  };
  // Field names are compared after decoding and without regard to case: %61ttach reads as attach,
  // and attach%00 is dropped as well. Quotes, spaces and backslashes go out as %22, %20 and %5C,
  // so the address stays one argument.
  const Case cases[] = {
      {"mailto:gm@example.com?attach=C:\\secret.txt&subject=hi", "mailto:gm@example.com?subject=hi"},
      {"mailto:gm@example.com?%61ttach=C:\\secret.txt&ATTACHMENT=x&attach%00=y&subject=hi",
       "mailto:gm@example.com?subject=hi"},
      {"mailto:gm@example.com\" /a \"C:\\Users\\p\\secret.docx",
       "mailto:gm@example.com%22%20/a%20%22C:%5CUsers%5Cp%5Csecret.docx"},
      {"http://127.0.0.1:8765/news?q=\"a b\"", "http://127.0.0.1:8765/news?q=%22a%20b%22"},
  };
  for (const Case& c : cases) {
    std::string url = c.url;
    bool web = url.rfind("http", 0) == 0;
    for (const char* path : {"link", "frame", "new window"}) {
      if (web && std::string(path) != "new window") continue;  // a web address loads in the view
      opened_.clear();
      PlayerClicks();
      if (std::string(path) == "new window")
        source_->NewWindow3(url, "http://127.0.0.1:8765/wdlogin", NWMF_USERINITED);
      else
        EXPECT_TRUE(source_->BeforeNavigate2(std::string(path) == "link" ? top_.Get() : frame_.Get(), url));
      Heard();
      EXPECT_EQ(opened_, (std::vector<std::string>{c.opened})) << c.url << " by " << path;
    }
  }
}

// A press leaves one opening for about a second: a script that waits (a
// timer, minutes later) opens nothing with it.
TEST_F(ControlEngineTest, AnOpeningCountsOnlyShortlyAfterThePlayersPress) {
  using browser::page_rules::kPlayerActionMs;
  PlayerClicks();
  // The limit itself still counts: a press aged exactly kPlayerActionMs opens, and one a
  // millisecond older does not.
  now_ += kPlayerActionMs;
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com"));
  // opened_ is not cleared in this test, so the sizes run on: 1 after the first press, still 1
  // after the stale one, 2 after the key.
  EXPECT_EQ(opened_.size(), 1u) << "within the second";

  PlayerClicks();
  now_ += kPlayerActionMs + 1;
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com"));
  source_->NewWindow3("http://127.0.0.1:8765/news", "", NWMF_USERINITED);
  now_ += 5 * 60 * 1000;
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "mailto:gm@example.com"));
  Heard();
  EXPECT_EQ(opened_.size(), 1u) << "a press a second and more ago leaves nothing";

  MSG key{pane_, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  engine_->PreTranslateInput(&key);
  now_ += 200;
  source_->NewWindow3("http://127.0.0.1:8765/news", "", NWMF_USERINITED);
  Heard();
  EXPECT_EQ(opened_.size(), 2u) << "a key's press acts the same";
}

TEST_F(ControlEngineTest, AFailedTopPageGivesWayToTheLaunchersPageWhichTriesAgainByItself) {
  const std::string login = "http://127.0.0.1:8765/wdlogin";
  desk::StartDebugCapture();
  engine_->Navigate(login);
  EXPECT_FALSE(source_->BeforeNavigate2(top_.Get(), login));
  // True is the cancel answer, which keeps the control from showing an error page. The codes are
  // HRESULTs with the top bit set, hence the cast to a signed LONG.
  EXPECT_TRUE(source_->NavigateError(top_.Get(), login, static_cast<LONG>(0x800C0005))) << "no error page of its own";
  EXPECT_TRUE(source_->NavigateError(top_.Get(), login, static_cast<LONG>(0x80040154))) << "a second error";
  // Two errors for one navigation give one empty page: a second "Navigate about:blank" here would
  // mean that the failure had been handled twice.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login, "Navigate about:blank"}));
  std::string said = desk::TakeDebugCapture();
  EXPECT_NE(said.find("velnariquorleth: cannot load " + login + ": the server or the page was not found (0x800C0005)"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("0x80040154"), std::string::npos) << "one line for one failure";

  // The empty page the launcher's is written into commits under the failed
  // address, so a view shows it and a reload tries that address.
  EXPECT_FALSE(source_->BeforeNavigate2(top_.Get(), "about:blank"));
  source_->NavigateComplete2(top_.Get(), "about:blank");
  source_->DocumentComplete(top_.Get(), "about:blank");
  source_->DocumentComplete(top_.Get(), "about:blank");  // written over: it completes again
  // The view hears the failed address in place of about:blank, and one completion although the
  // page completed twice.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"committed " + login, "complete " + login}));
  EXPECT_EQ(engine_->LocationUrl(), login);

  // The retry is due after kRetryMs; 5000 ms is a generous ceiling for a slow machine, not the
  // expected wait.
  ASSERT_TRUE(desk::PumpUntil([&] { return !calls_.empty(); }, 5000)) << "tried again";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login}));
  source_->NavigateComplete2(top_.Get(), login);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"committed " + login}));
  EXPECT_EQ(engine_->LocationUrl(), login);
}

TEST_F(ControlEngineTest, WhenTheLaunchersPageFailsTooTheRetryStillComes) {
  const std::string login = "http://127.0.0.1:8765/wdlogin";
  engine_->Navigate(login);
  source_->NavigateError(top_.Get(), login, static_cast<LONG>(0x800C0005));
  desk::Pump();
  // Here the empty page itself fails. Asking for it again could go round in circles, so the engine
  // makes no new call and the view hears nothing; the pending retry is left to run.
  EXPECT_TRUE(source_->NavigateError(top_.Get(), "about:blank", static_cast<LONG>(0x800401E4)));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login, "Navigate about:blank"}));
  EXPECT_TRUE(Heard().empty());
  ASSERT_TRUE(desk::PumpUntil([&] { return !calls_.empty(); }, 5000));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login}));
}

// Wine's control, without an HTML engine: its empty page is not asked for
// (it would hold the launcher for seconds), and the page is tried again.
TEST_F(ControlEngineTest, WhereTheControlHasNoEngineOnlyTheRetryComesAndItIsSaidOnce) {
  const std::string login = "http://127.0.0.1:8765/wdlogin";
  // With this false a failure brings no "Navigate about:blank", as the calls checked in the loop
  // show.
  control_->showsPages = false;
  desk::StartDebugCapture();
  // Failing twice shows that the message is given once for the engine and not once for each
  // failure.
  for (int attempt = 0; attempt < 2; ++attempt) {
    engine_->Navigate(login);
    source_->NavigateError(top_.Get(), login, static_cast<LONG>(0x80040154));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login}));
  }
  ASSERT_TRUE(desk::PumpUntil([&] { return !calls_.empty(); }, 5000));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login}));
  EXPECT_EQ(engine_->LocationUrl(), login);
  std::string said = desk::TakeDebugCapture();
  std::size_t first = said.find("the browser control has no HTML engine here");
  EXPECT_NE(first, std::string::npos) << said;
  // Searching on from one past the first hit finds a second copy if there is one.
  EXPECT_EQ(said.find("the browser control has no HTML engine here", first + 1), std::string::npos) << said;
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ControlEngineTest, APageAskedForThatGoesWhereNoPageIsShownFailed) {
  const std::string login = "http://127.0.0.1:8765/wdlogin";
  engine_->Navigate(login);
  desk::StartDebugCapture();
  // The page asked for has not committed yet, so this is taken as where that load was sent on to:
  // the whole load counts as failed and is logged under the address first asked for.
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "file:///C:/Users/player/login.html"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate " + login, "Navigate about:blank"}));
  EXPECT_NE(desk::TakeDebugCapture().find("cannot load " + login +
                                          ": it was sent on to an address the launcher does not show: file:///C:/Users/"),
            std::string::npos);

  // Once a page has committed, a link of its to such an address only does nothing.
  source_->NavigateComplete2(top_.Get(), login);
  Heard();
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "file:///C:/Users/player/login.html"));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ControlEngineTest, FramesFailingAndPortsTheBrowserRefuses) {
  // 404 here is an HTTP status, not an HRESULT. The frame's error page is held back, but the top
  // page stays as it is.
  EXPECT_TRUE(source_->NavigateError(frame_.Get(), "http://127.0.0.1:1/ad", 404)) << "no error page in a frame";
  EXPECT_TRUE(Calls().empty());

  desk::StartDebugCapture();
  EXPECT_TRUE(source_->BeforeNavigate2(top_.Get(), "http://127.0.0.1:9/wdlogin"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate about:blank"}));
  EXPECT_NE(desk::TakeDebugCapture().find("cannot load http://127.0.0.1:9/wdlogin: the browser does not connect to port 9"),
            std::string::npos);
  engine_->Stop();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Stop"}));
  // PumpUntil gives up after 1500 ms, three times the retry delay, so a retry still pending would
  // have shown up.
  EXPECT_FALSE(desk::PumpUntil([&] { return !calls_.empty(); }, 3 * kRetryMs)) << "stopped: no retry";
}

TEST_F(ControlEngineTest, NothingIsDownloadedAndAPageCannotCloseItsView) {
  // The results are the cancel answers: true stops the download or the closing.
  EXPECT_TRUE(source_->FileDownload(false));
  EXPECT_FALSE(source_->FileDownload(true)) << "a document the control shows";
  // The event also comes in a shape with the cancel argument alone; without the document flag it
  // is treated as a download.
  EXPECT_TRUE(source_->FileDownloadWithCancelAlone());
  EXPECT_TRUE(source_->WindowClosing(false));
  EXPECT_TRUE(source_->WindowClosing(true));
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ControlEngineTest, AReloadNavigatesAgainAndKeysGoToTheControlFirst) {
  engine_->Navigate("http://127.0.0.1:8765/game?server_id=1");
  // A reload goes through Navigate with the last address, so the control is asked for a full
  // navigation.
  engine_->Reload();
  engine_->SetSilent(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate http://127.0.0.1:8765/game?server_id=1",
                                               "Navigate http://127.0.0.1:8765/game?server_id=1", "Silent on"}));

  MSG tab{pane_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // The control's answer decides the result: a key it takes must go no further in the message
  // loop.
  control_->takesKeys = true;
  EXPECT_TRUE(engine_->PreTranslateInput(&tab));
  // A mouse press is left for normal dispatch; the single TranslateKey entry below shows that
  // neither it nor the key outside the pane was offered to the control.
  MSG click{pane_, WM_LBUTTONDOWN, 0, 0, 0, {}};
  EXPECT_FALSE(engine_->PreTranslateInput(&click));
  MSG elsewhere{parent_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(engine_->PreTranslateInput(&elsewhere)) << "a window outside the pane";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"TranslateKey 9"}));

  ::SetWindowPos(pane_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Place 300x200"}));
}

// The control's zoom is its document's: given at once, and again to each top
// page that commits, never to a frame's.
TEST_F(ControlEngineTest, TheZoomGoesToTheControlAndToEachTopPageAfter) {
  source_->NavigateComplete2(top_.Get(), "http://127.0.0.1:8765/wdlogin");
  EXPECT_TRUE(Calls().empty()) << "at 100 % the control is left as it is";
  engine_->SetZoom(2.0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Zoom 200"}));
  source_->NavigateComplete2(frame_.Get(), "http://127.0.0.1:8765/news");
  EXPECT_TRUE(Calls().empty());
  engine_->SetZoom(1.5);
  source_->NavigateComplete2(top_.Get(), "http://127.0.0.1:8765/game?server_id=1");
  // One call comes from SetZoom at once and one from the commit after it; the frame's commit above
  // brought none.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Zoom 150", "Zoom 150"}));
}

TEST_F(ControlEngineTest, MessageBoxesAreAnsweredAsTheViewAndTheProgramWant) {
  struct Case {
    const char* what;
    bool silent;
    bool leaving;
    UINT type;
    bool answered;
    LRESULT result;
  };
  // A plain alert is left to the control until the view is silent. Then an alert gets OK and a
  // confirm gets Cancel. While the program is navigating, a confirm gets OK instead, so the page
  // cannot hold the navigation up. The box about a slow script gets Yes even when the view is not
  // silent, which stops the script.
  const Case cases[] = {
      {"alert, before the view turns silent", false, false, MB_OK | MB_ICONEXCLAMATION, false, 0},
      {"alert", true, false, MB_OK | MB_ICONEXCLAMATION, true, IDOK},
      {"confirm", true, false, MB_OKCANCEL | MB_ICONQUESTION, true, IDCANCEL},
      {"asked to leave while the program goes elsewhere", false, true, MB_OKCANCEL | MB_ICONQUESTION, true, IDOK},
      {"a script that ran too long", false, false, MB_YESNO | MB_ICONWARNING, true, IDYES},
  };
  for (const Case& c : cases) {
    engine_->SetSilent(c.silent);
    // An unfinished Navigate is what makes the engine count as leaving.
    if (c.leaving) engine_->Navigate("http://127.0.0.1:8765/wdlogin");
    LRESULT result = 0;
    EXPECT_EQ(owner_->AnswerMessage(c.type, result), c.answered) << c.what;
    if (c.answered) {
      EXPECT_EQ(result, c.result) << c.what;
    }
    // Ends the navigation, so that the next case does not start out as leaving too.
    engine_->Stop();
  }
}

TEST_F(ControlEngineTest, AStoppedScriptsPageIsLoadedAgainAFewTimesThenLeft) {
  engine_->Navigate("http://127.0.0.1:8765/game?server_id=1");
  source_->NavigateComplete2(top_.Get(), "http://127.0.0.1:8765/game?server_id=1");
  // Throws away the first Navigate so that the count below has reloads alone.
  Calls();
  int reloads = 0;
  for (int i = 0; i < 5; ++i) {
    LRESULT result = 0;
    owner_->AnswerMessage(MB_YESNO | MB_ICONWARNING, result);
    // Each answer can bring one Navigate, picked up after a pump. Five answers are given, and the
    // sum has to stop at kReloads.
    reloads += static_cast<int>(Calls().size());
  }
  EXPECT_EQ(reloads, browser::page_rules::ReloadBudget::kReloads);
}

TEST_F(ControlEngineTest, TheViewsHostFlagsAreAskedAsADocumentIsSetUp) {
  view_.hostFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  EXPECT_EQ(owner_->HostFlags(), static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
  // After this the flags are still set in view_, so the 0 below shows that the view is no longer
  // asked.
  engine_->Disconnect();
  EXPECT_EQ(owner_->HostFlags(), 0u) << "a view that has gone";
  source_->NavigateComplete2(top_.Get(), "http://127.0.0.1:8765/wdlogin");
  EXPECT_TRUE(Heard().empty());
}

// ---- The site, as MSHTML asks it.

class RecordingOwner final : public SiteOwner {
 public:
  DWORD HostFlags() override { return DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO; }
  bool AnswerMessage(UINT type, LRESULT& result) override {
    asked.push_back(type);
    result = IDOK;
    return answers;
  }
  std::vector<UINT> asked;
  bool answers = true;
};

class ControlSiteTest : public ::testing::Test {
 protected:
  ControlSiteTest() {
    pane_ = ::CreateWindowExA(0, "STATIC", "pane", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
    site_.Attach(new ControlSite(pane_, &owner_));
    // The player right-clicks in the window in front.
    ::SetForegroundWindow(pane_);
    desk::Pump();
  }
  ~ControlSiteTest() override {
    // Others may still hold references to the site, so it is told to forget before the pane and
    // the owner go.
    site_->Forget();
    site_.Reset();
    ::DestroyWindow(pane_);
  }
  HWND pane_;
  RecordingOwner owner_;
  Microsoft::WRL::ComPtr<ControlSite> site_;
  desk::Session desk_;
};

TEST_F(ControlSiteTest, AnswersForEveryInterfaceTheControlAsksItsSiteFor) {
  for (const IID& iid : {IID_IUnknown, IID_IOleClientSite, IID_IOleWindow, IID_IOleInPlaceSite, IID_IDocHostUIHandler,
                         browser::control::kIidDocHostShowUI, IID_IOleCommandTarget, IID_IDispatch}) {
    Microsoft::WRL::ComPtr<IUnknown> other;
    EXPECT_EQ(site_->QueryInterface(iid, reinterpret_cast<void**>(other.GetAddressOf())), S_OK);
  }
  Microsoft::WRL::ComPtr<IUnknown> none;
  EXPECT_EQ(site_->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(none.GetAddressOf())), E_NOINTERFACE);

  Microsoft::WRL::ComPtr<IOleInPlaceSite> inPlace;
  site_.As(&inPlace);
  Microsoft::WRL::ComPtr<IOleInPlaceFrame> frame;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  ASSERT_EQ(inPlace->GetWindowContext(frame.GetAddressOf(), &document, &position, &clip, &info), S_OK);
  EXPECT_EQ(position.right - position.left, 400);
  EXPECT_EQ(info.hwndFrame, pane_);
  HWND window = nullptr;
  frame->GetWindow(&window);
  // The pane has no parent in this fixture, so it is its own top-level window.
  EXPECT_EQ(window, pane_) << "the pane's top-level window";
}

TEST_F(ControlSiteTest, TheViewsFlagsAreAddedToADocumentsAndMessageBoxesGoToTheEngine) {
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  // A flag already set by the caller has to survive: the owner's flags are joined to it, not put
  // in its place.
  info.dwFlags = DOCHOSTUIFLAG_DISABLE_HELP_MENU;
  ASSERT_EQ(site_->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags,
            static_cast<DWORD>(DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));

  LRESULT result = 0;
  EXPECT_EQ(site_->ShowMessage(pane_, nullptr, nullptr, MB_OKCANCEL, nullptr, 0, &result), S_OK);
  EXPECT_EQ(result, IDOK);
  owner_.answers = false;
  EXPECT_EQ(site_->ShowMessage(pane_, nullptr, nullptr, MB_OK, nullptr, 0, &result), S_FALSE) << "MSHTML shows it";
  EXPECT_EQ(owner_.asked, (std::vector<UINT>{MB_OKCANCEL, MB_OK}));
}

TEST_F(ControlSiteTest, PrintingIsRefusedScriptErrorsAreSilentAndOtherCommandsAreTheControls) {
  struct Case {
    const GUID* group;
    DWORD command;
    HRESULT result;
  };
  // An arbitrary group, to show that the command number alone decides nothing: OLECMDID_PRINT
  // outside the known group is answered as an unknown group.
  const GUID other{0x12345678, 0, 0, {0}};
  // S_OK for a print command means it has been dealt with, so the control does not go on to print.
  // A command the site does not handle in the known group gets OLECMDERR_E_NOTSUPPORTED, which
  // leaves it to the control.
  const Case cases[] = {
      {&browser::control::kCgidDocHostCommandHandler, OLECMDID_SHOWPRINT, S_OK},
      {&browser::control::kCgidDocHostCommandHandler, OLECMDID_PRINT2, S_OK},
      {&browser::control::kCgidDocHostCommandHandler, OLECMDID_PRINTPREVIEW2, S_OK},
      {&browser::control::kCgidDocHostCommandHandler, OLECMDID_SHOWPAGESETUP, S_OK},
      {&browser::control::kCgidDocHostCommandHandler, OLECMDID_SHOWFIND, OLECMDERR_E_NOTSUPPORTED},
      {&other, OLECMDID_PRINT, OLECMDERR_E_UNKNOWNGROUP},
      {nullptr, OLECMDID_PRINT, OLECMDERR_E_UNKNOWNGROUP},
  };
  desk::StartDebugCapture();
  for (const Case& c : cases) EXPECT_EQ(site_->Exec(c.group, c.command, 0, nullptr, nullptr), c.result) << c.command;
  EXPECT_NE(desk::TakeDebugCapture().find("print refused"), std::string::npos);

  VARIANT goOn;
  ::VariantInit(&goOn);
  EXPECT_EQ(site_->Exec(&browser::control::kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &goOn),
            S_OK);
  EXPECT_EQ(goOn.vt, VT_BOOL);
  EXPECT_EQ(goOn.boolVal, VARIANT_TRUE) << "the page's scripts go on";
}

TEST_F(ControlSiteTest, APageMayLoadPicturesButNeitherInstallNorRunControls) {
  VARIANT value;
  ::VariantInit(&value);
  DISPPARAMS none{};
  // The control reads its download rules from its site as an ambient property; the answer is one
  // number with a bit for each rule.
  ASSERT_EQ(site_->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
            S_OK);
  ASSERT_EQ(value.vt, VT_I4);
  for (LONG on : {DLCTL_DLIMAGES, DLCTL_VIDEOS, DLCTL_BGSOUNDS, DLCTL_NO_JAVA, DLCTL_NO_DLACTIVEXCTLS,
                  DLCTL_NO_RUNACTIVEXCTLS})
    EXPECT_TRUE(value.lVal & on) << on;
  // When set, these bits would switch off scripts, frames and timed refreshes, so they must stay
  // clear.
  for (LONG off : {DLCTL_NO_SCRIPTS, DLCTL_NO_FRAMEDOWNLOAD, DLCTL_NO_CLIENTPULL}) EXPECT_FALSE(value.lVal & off) << off;
  // No answer leaves the control with its own user agent.
  EXPECT_EQ(site_->Invoke(DISPID_AMBIENT_USERAGENT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlSiteTest, TheKeysThatPrintSaveOrOpenAnotherBrowserAreRefused) {
  struct Case {
    UINT key;
    bool control;
    bool alt;
    bool refused;
  };
  // Ctrl+Alt is how Windows reports AltGr, so Ctrl+P is refused but Ctrl+Alt+P is typing. Plain P
  // and plain Home pass, while Alt+Home, which goes to the home page, does not.
  const Case cases[] = {
      {'P', true, false, true},      {'N', true, false, true},       {'O', true, false, true},
      {'L', true, false, true},      {'S', true, false, true},       {VK_F11, false, false, true},
      {VK_HOME, false, true, true},  {'C', true, false, false},      {'V', true, false, false},
      {'P', false, false, false},    {'P', true, true, false},       // AltGr types a character
      {VK_F5, false, false, false},  {VK_TAB, false, false, false},  {VK_HOME, false, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(browser::control::IsRefusedKey(c.key, c.control, c.alt), c.refused)
        << c.key << (c.control ? " with Ctrl" : "") << (c.alt ? " with Alt" : "");
  // A typed letter is not a key press; S_FALSE tells the control to handle it as usual.
  MSG character{pane_, WM_CHAR, 'p', 0, 0, {}};
  EXPECT_EQ(site_->TranslateAccelerator(&character, nullptr, 0), S_FALSE);
}

// MSHTML's command target for the menu: what it allows, what it was told.
class PageCommands final : public ComObject<IOleCommandTarget> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return Offer(out, iid == IID_IUnknown || iid == IID_IOleCommandTarget ? static_cast<IOleCommandTarget*>(this)
                                                                           : nullptr);
  }
  // The command named in disabled is reported as supported but not enabled, which a menu shows as
  // greyed; 0 disables nothing.
  HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT*) override {
    if (!group || *group != browser::control::kCgidMshtml) return OLECMDERR_E_UNKNOWNGROUP;
    for (ULONG i = 0; i < count; ++i)
      commands[i].cmdf = OLECMDF_SUPPORTED | (commands[i].cmdID == disabled ? 0 : OLECMDF_ENABLED);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT*) override {
    if (group && *group == browser::control::kCgidMshtml) ran.push_back(command);
    return S_OK;
  }
  std::vector<DWORD> ran;
  DWORD disabled = 0;
};

TEST_F(ControlSiteTest, TheContextMenuOffersEditingOnlyAndRunsTheChosenCommandOnThePage) {
  Microsoft::WRL::ComPtr<PageCommands> commands;
  commands.Attach(new PageCommands);
  // Set before the menu opens, since showing a menu blocks until something is chosen.
  desk::AnswerNextMenu(IDM_SELECTALL);
  POINT at{120, 90};
  EXPECT_EQ(site_->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, commands.Get(), nullptr), S_OK)
      << "the control shows no menu of its own";
  ASSERT_EQ(desk::Menus().size(), 1u);
  EXPECT_EQ(desk::Menus()[0].items, (std::vector<std::string>{"剪切", "复制", "粘贴", "", "全选"}));
  EXPECT_EQ(commands->ran, (std::vector<DWORD>{IDM_SELECTALL}));

  desk::AnswerNextMenu(0);  // dismissed
  site_->ShowContextMenu(CONTEXT_MENU_TEXTSELECT, &at, commands.Get(), nullptr);
  EXPECT_EQ(commands->ran.size(), 1u);

  // Nothing to paste: the item is there, greyed.
  commands->disabled = IDM_PASTE;
  // The menu is built without being shown, so its item states can be read; the test owns it and
  // destroys it.
  HMENU menu = browser::control::NewPageMenu(commands.Get());
  for (UINT command : {IDM_CUT, IDM_COPY, IDM_PASTE, IDM_SELECTALL})
    EXPECT_EQ((::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0, command == IDM_PASTE) << command;
  ::DestroyMenu(menu);
}

// ---- The edge mode's value, in the player's own registry.

class EdgeModeTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kInstalled[] = L"VelnariQuorleth.EXE";  // the installed name, as Windows spells names
  // A second name, such as a copy of the program would bear; the mode is stored under the
  // program's file name, so each name has a value of its own.
  static constexpr wchar_t kRenamed[] = L"velnariquorleth (2).exe";
  // The values are in the real registry of the user running the tests, so both go even when a
  // check fails.
  ~EdgeModeTest() override {
    for (const wchar_t* name : {kInstalled, kRenamed}) Delete(name);
  }
  // Empty for a value that is missing, and for one that is not a DWORD, because the type filter
  // makes the read fail.
  static std::optional<DWORD> Value(const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, browser::control::kBrowserEmulationKey, name, RRF_RT_REG_DWORD, nullptr,
                       &value, &size) != ERROR_SUCCESS)
      return std::nullopt;
    return value;
  }
  static void Put(const wchar_t* name, DWORD value) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, browser::control::kBrowserEmulationKey, name, REG_DWORD, &value, sizeof value);
  }
  static void Delete(const wchar_t* name) {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, browser::control::kBrowserEmulationKey, name);
  }
};

TEST_F(EdgeModeTest, TheInstalledNameKeepsItsValueAnyOtherHasItForTheRunAlone) {
  using browser::control::EdgeModeForProgram;
  using browser::control::kEdgeMode;
  struct Case {
    const wchar_t* name;
    std::optional<DWORD> before;
    std::optional<DWORD> after;
  };
  // What is left depends on the name and the earlier value: the installed name keeps the mode,
  // while the other name gets back what was there, be it nothing, the same mode or 7000.
  const Case cases[] = {
      {kInstalled, std::nullopt, kEdgeMode},  // its uninstaller removes it
      {kRenamed, std::nullopt, std::nullopt},
      {kRenamed, kEdgeMode, kEdgeMode},  // there before this run: not this run's to take
      {kRenamed, 7000, 7000},            // another mode asked for: it comes back
  };
  for (const Case& c : cases) {
    Delete(c.name);
    if (c.before) Put(c.name, *c.before);
    {
      // The inner block ends this object's life, and its destructor puts the value right; the last
      // check therefore has to stand outside the block.
      EdgeModeForProgram mode(c.name);
      EXPECT_TRUE(mode.Set());
      EXPECT_EQ(Value(c.name), std::optional<DWORD>(kEdgeMode)) << "while the program runs";
    }
    EXPECT_EQ(Value(c.name), c.after) << "after it, " << (c.before ? *c.before : 0);
  }
}

// ---- Texts.

TEST(ControlTexts, StatusTextsThatNameALink) {
  struct Case {
    const char* text;
    bool link;
  };
  // A text counts as a link when it begins with a scheme and has no space. ":x" has an empty
  // scheme and "1http" starts with a digit, so both fail; the empty text counts, since it says
  // that the pointer has left a link.
  for (Case c : {Case{"http://127.0.0.1:8765/game?server_id=1", true}, Case{"", true}, Case{"mailto:gm@x.cn", true},
                 Case{"javascript:void(0)", true}, Case{"Done", false}, Case{"Waiting for http://x/", false},
                 Case{"http://x/a b", false}, Case{"完成", false}, Case{":x", false}, Case{"1http://x", false}})
    EXPECT_EQ(browser::control::IsLinkText(c.text), c.link) << c.text;
}

TEST(ControlTexts, AFailuresReasonInWords) {
  using browser::control::NavigateErrorReason;
  // Small numbers such as 404 are HTTP statuses and are given as they are; HRESULTs are put in
  // words with the code in hex behind them.
  EXPECT_EQ(NavigateErrorReason(404), "the server answered HTTP 404");
  EXPECT_EQ(NavigateErrorReason(503), "the server answered HTTP 503");
  EXPECT_EQ(NavigateErrorReason(static_cast<LONG>(0x800C0004)), "cannot connect to the server (0x800C0004)");
  EXPECT_EQ(NavigateErrorReason(static_cast<LONG>(0x800C0008)), "the download failed (0x800C0008)");
  std::string other = NavigateErrorReason(static_cast<LONG>(0x80040154));
  // For a code outside the web errors the wording is left open and just the number is required.
  EXPECT_NE(other.find("0x80040154"), std::string::npos) << other;
}

}  // namespace
