// The road between the windows: the login view hands a server's URL over,
// the game window opens on it, and leaving brings the launcher back.
#include <algorithm>

#include "game/game_view_dlg.h"
#include "game/my_html_view2.h"
#include "launcher/login_page.h"
#include "launcher/my_html_view.h"
#include "support/scripted_engine.h"
#include "system_fixture.h"

namespace {

using browser::scripted::EngineOf;
using browser::scripted::ScriptedEngine;

// Follows the player from the login page into a game and back, with a scripted browser engine
// standing behind the login view. Tests make that engine click links, hover, open windows or
// navigate a frame, then look whether the game window has opened and which URL it was given. As
// steps run while the program waits for input, the trigger and the look at its result are in
// separate steps. Results are copied into locals and checked after RunLauncher, because the
// windows are gone by then.
constexpr const char* kServerUrl = "http://127.0.0.1:8765/game?server_id=7";

class HandOverTest : public LauncherTest {
 protected:
  ScriptedEngine* Login() const { return EngineOf(Launcher()->LoginView()); }
  CGameViewDlg* Game() const { return Launcher()->GameDialog(); }
  HWND GameWindow() const { return Game() ? Game()->GetSafeHwnd() : nullptr; }
  // Needs a window that exists and is visible: the game object is there on the login page too, but
  // without a window.
  bool InGame() const { return GameWindow() != nullptr && IsWindowVisible(GameWindow()); }
  void EndProgram() { PostMessageA(LauncherWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }
};

}  // namespace

TEST_F(HandOverTest, TheLoginViewShowsOnItsFirstPageAndOnEveryLaterNavigation) {
  bool shownAfterPage = false, shownAgain = false, inGame = true;
  Then([&] {
    shownAfterPage = IsWindowVisible(Launcher()->LoginView()->GetSafeHwnd());
    // Hidden by hand, so that finding it visible in the next step can be put down to the
    // navigation.
    ShowWindow(Launcher()->LoginView()->GetSafeHwnd(), SW_HIDE);
    Login()->ClickLink("http://127.0.0.1:8765/serverlist?server=all");
  });
  Then([&] {
    shownAgain = IsWindowVisible(Launcher()->LoginView()->GetSafeHwnd());
    inGame = InGame();
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(shownAfterPage);
  EXPECT_TRUE(shownAgain) << "\"server\" alone in a navigation shows the view";
  EXPECT_FALSE(inGame) << "and hands nothing over";
}

TEST_F(HandOverTest, NavigationsHandOverOnlyWithServerIdAfterTheFirstCharacter) {
  struct Case {
    const char* url;
    bool handsOver;
  };
  // A hand-over needs an http or https address, in upper or lower case, with "server_id" later
  // than position 0. In kServerUrl the marker is at index 27; in "server_id=3" it is at 0.
  const Case cases[] = {
      {kServerUrl, true},
      {"HTTPS://127.0.0.1:8765/game?server_id=2", true},
      {"server_id=3", false},  // at position 0
      {"http://127.0.0.1:8765/serverlist?server=all", false},
      {"http://127.0.0.1:8765/wdlogin", false},
      // Only web addresses: a marker in a local file's or a data: URL is text.
      {"file:///etc/hostname?server_id=1", false},
      {"data:text/html,server_id=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bool inGame = false;
    CString gameUrl;
    std::vector<std::string> loginCalls;
    Then([&] {});
    Then([&] {
      // Cleared just before the click, so that a "Stop" found later belongs to this navigation: on
      // handing over, the login view stops its own loading.
      Login()->ClearLog();
      Login()->ClickLink(c.url);
    });
    Then([&] {
      inGame = InGame();
      // Read only when a game is open; otherwise gameUrl stays empty.
      if (inGame) gameUrl = Game()->m_strGameUrl;
      loginCalls = Login()->Calls();
      EndProgram();
    });
    RunLauncher();
    EXPECT_EQ(inGame, c.handsOver);
    if (c.handsOver) {
      EXPECT_EQ(gameUrl, c.url);
      EXPECT_NE(std::find(loginCalls.begin(), loginCalls.end(), "Stop"), loginCalls.end());
    }
  }
}

TEST_F(HandOverTest, NewWindowRequestsHandOverTheStatusText) {
  struct Case {
    std::vector<std::string> hovered;  // status texts in order; "" leaves the link
    bool handsOver;
    const char* handed;
  };
  // For new windows a plain "server" in the status text is enough, unlike for navigations, but it
  // too must be a web address. The last text that is not empty counts: leaving the link keeps the
  // earlier address, while hovering a file: link afterwards replaces it and nothing is handed
  // over.
  const Case cases[] = {
      {{"http://127.0.0.1:8765/game?server_id=9"}, true, "http://127.0.0.1:8765/game?server_id=9"},
      {{"http://127.0.0.1:8765/serverlist?server=all"}, true, "http://127.0.0.1:8765/serverlist?server=all"},
      {{"http://127.0.0.1:8765/game?server_id=9", ""}, true, "http://127.0.0.1:8765/game?server_id=9"},
      {{}, false, ""},
      {{"server_id=5"}, false, ""},
      {{"server?server_id=5"}, false, ""},  // "server_id" after the start, but not a web address
      {{"http://127.0.0.1:8765/news"}, false, ""},
      {{"file:///etc/hostname?server_id=1"}, false, ""},
      {{"data:text/html,server"}, false, ""},
      {{"http://127.0.0.1:8765/game?server_id=9", "file:///etc/hostname?server_id=1"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hovered.empty() ? std::string("(none)") : c.hovered.front());
    bool inGame = false;
    CString gameUrl;
    std::vector<std::string> log;
    Then([&] {});
    Then([&] {
      for (const std::string& text : c.hovered) {
        if (text.empty())
          Login()->LeaveLink();
        else
          Login()->HoverLink(text);
      }
    });
    // This address matches none of the hovered ones, so the URL the game receives shows that it
    // came from the status text.
    Then([&] { Login()->RequestNewWindow("http://127.0.0.1:8765/somewhere-else"); });
    Then([&] {
      inGame = InGame();
      if (inGame) gameUrl = Game()->m_strGameUrl;
      log = Login()->Log();
      EndProgram();
    });
    RunLauncher();
    EXPECT_EQ(inGame, c.handsOver);
    bool cancelled = std::find(log.begin(), log.end(), "NewWindow http://127.0.0.1:8765/somewhere-else cancelled") != log.end();
    // The new window is cancelled exactly when the game takes over; otherwise the request is left
    // to go ahead.
    EXPECT_EQ(cancelled, c.handsOver);
    if (c.handsOver) {
      EXPECT_EQ(gameUrl, c.handed);
    }
  }
}

TEST_F(HandOverTest, AFrameNavigatingToAServerHandsOverLikeThePage) {
  struct Case {
    const char* frameUrl;
    bool handsOver;
  };
  for (Case c : {Case{kServerUrl, true}, Case{"data:text/html;charset=utf-8,server_id%3D1", false}}) {
    SCOPED_TRACE(c.frameUrl);
    // Describes a page with one frame for the engine to load. The site is a shared instance, so it
    // is cleared after each run to keep the page out of later ones.
    browser::scripted::Site::Instance().Add({"http://127.0.0.1:8765/wdlogin?frame=1", browser::DocumentKind::Html,
                                             browser::BodyKind::Body, {"http://127.0.0.1:8765/loginform"}});
    bool inGame = false, viewShown = false;
    CString gameUrl;
    Then([&] { Login()->ClickLink("http://127.0.0.1:8765/wdlogin?frame=1"); });
    // One more turn, so that the page and its frame are loaded before frame 0 is told to navigate.
    Then([&] {});
    Then([&] {
      ShowWindow(Launcher()->LoginView()->GetSafeHwnd(), SW_HIDE);
      Login()->NavigateFrame(0, c.frameUrl);
    });
    Then([&] {
      inGame = InGame();
      if (inGame) gameUrl = Game()->m_strGameUrl;
      viewShown = IsWindowVisible(Launcher()->LoginView()->GetSafeHwnd());
      EndProgram();
    });
    RunLauncher();
    browser::scripted::Site::Instance().Clear();
    EXPECT_EQ(inGame, c.handsOver);
    if (c.handsOver)
      EXPECT_EQ(gameUrl, kServerUrl);
    else
      EXPECT_TRUE(viewShown) << "a frame that hands nothing over shows the view again";
  }
}

TEST_F(HandOverTest, OpeningHidesTheLauncherAndLeavingBringsItBackWhereItWasOnTheLoginPage) {
  RECT before{}, after{};
  bool launcherHidden = false, launcherEntry = true, gameEntry = false;
  std::vector<std::string> loginCalls;
  HWND firstGame = nullptr;
  Then([&] {
    GetWindowRect(LauncherWindow(), &before);
    Login()->ClickLink(kServerUrl);
  });
  Then([&] {
    launcherHidden = !IsWindowVisible(LauncherWindow());
    launcherEntry = desk::HasTaskbarEntry(LauncherWindow());
    firstGame = GameWindow();
    gameEntry = desk::HasTaskbarEntry(firstGame);
    // Cleared while the game is open, so the first call recorded afterwards is what the login view
    // does on the way back.
    Login()->ClearLog();
    desk::AnswerNextMessageBox(IDYES);
    RECT g;
    GetWindowRect(firstGame, &g);
    // The close button is 28 x 22 in the top right corner, so 14 to the left and 11 down is its
    // centre.
    desk::Click({g.right - 14, g.top + 11});  // the close button
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(LauncherWindow()));
    EXPECT_TRUE(desk::HasTaskbarEntry(LauncherWindow()));
    GetWindowRect(LauncherWindow(), &after);
    loginCalls = Login()->Calls();
    EXPECT_FALSE(IsWindow(firstGame));
    EXPECT_NE(Game(), nullptr);
    EXPECT_EQ(GameWindow(), nullptr) << "a fresh object without a window";
    Login()->ClickLink(kServerUrl);
  });
  Then([&] {
    EXPECT_TRUE(InGame()) << "the next server opens a new game window";
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(launcherHidden);
  EXPECT_FALSE(launcherEntry);
  EXPECT_TRUE(gameEntry);
  EXPECT_EQ(before, after);
  ASSERT_FALSE(loginCalls.empty());
  // The first call counts: on return the login page is loaded again before anything else,
  // including the next link click.
  EXPECT_EQ(loginCalls.front(), std::string("Navigate ") + kLoginPageUrl());
}

TEST_F(HandOverTest, ManyVisitsKeepOneGameObjectAtMostOneGameWindowAndNoLeaks) {
#ifdef _WIN32
  // A visit takes about 0.4 s under Wine (its X driver waits for the window
  // manager to show and withdraw each window): a hundred there.
  constexpr int kVisits = 100;
#else
  constexpr int kVisits = 1000;
#endif
  desk::Count windowsAtStart, gdiAtStart, iconsAtStart;
  int maxGameWindows = 0;
  bool entriesRight = true;
  auto countGameWindows = [&] {
    int n = 0;
    for (HWND top : desk::TopLevelWindows()) {
      char cls[64];
      GetClassNameA(top, cls, sizeof cls);
      // "#32770" is the system's class for dialogs. The launcher is one as well and is left out by
      // its handle.
      if (top != LauncherWindow() && std::string(cls) == "#32770") ++n;
    }
    return n;
  };
  Then([&] {});
  for (int i = 0; i < kVisits; ++i) {
    // i is captured by value, because the loop has long finished when the step runs.
    Then([&, i] {
      // The baseline is taken after one complete visit, so things created once and kept from the
      // first visit on do not count as leaks.
      if (i == 1) {
        windowsAtStart = desk::LiveWindows();
        gdiAtStart = desk::LiveGdiObjects();
        iconsAtStart = desk::LiveIcons();
      }
      Login()->ClickLink(kServerUrl);
    });
    Then([&] {
      maxGameWindows = std::max(maxGameWindows, countGameWindows());
      if (desk::HasTaskbarEntry(LauncherWindow())) entriesRight = false;
      desk::AnswerNextMessageBox(IDYES);
      // The command is posted directly instead of clicking, and the step returns before the
      // question opens.
      PostMessageA(GameWindow(), WM_COMMAND, MAKEWPARAM(IDC_GAME_CLOSE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(GameWindow(), IDC_GAME_CLOSE)));
    });
    Then([&] {
      if (!desk::HasTaskbarEntry(LauncherWindow())) entriesRight = false;
    });
  }
  desk::Count windowsAtEnd, gdiAtEnd, iconsAtEnd;
  Then([&] {
    // Counted on the login page after the last visit is closed, the same state as at the baseline,
    // so equal numbers mean that nothing was left over.
    windowsAtEnd = desk::LiveWindows();
    gdiAtEnd = desk::LiveGdiObjects();
    iconsAtEnd = desk::LiveIcons();
    EndProgram();
  });
  RunLauncher();
  EXPECT_EQ(maxGameWindows, 1);
  EXPECT_TRUE(entriesRight) << "the launcher has a taskbar entry only on the login page";
  EXPECT_EQ(windowsAtEnd, windowsAtStart);
  EXPECT_EQ(gdiAtEnd, gdiAtStart);
  EXPECT_EQ(iconsAtEnd, iconsAtStart);
}
