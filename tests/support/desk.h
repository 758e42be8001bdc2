// What a test asks of the desktop it runs on, the same on both platforms, so
// that one test source runs on each: on Linux the headless host over our
// layer (desk_headless.cpp), on Windows the real platform under test
// (desk_windows.cpp: input through the platform's own input queue, pixels
// read back from the window, message boxes and menus answered by hooks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

#ifdef _WIN32
// The platform's geometry records have no comparison of their own (our
// layer's have), and the tests compare them.
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
#endif

namespace desk {

// A test's own desk, for as long as it lives: on our layer a fresh headless
// host installed (the default one back after it); on Windows the records and
// answers of the last test cleared. Fixtures hold one.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ---- Input as a player gives it, at screen points. Each returns when the
// messages it caused have been handled; in a step of the program's loop
// (Then), the program's loop handles them once the step returns.
void MoveTo(POINT screen);
void Press(POINT screen);
void Release(POINT screen);
void Click(POINT screen);
void DoubleClick(POINT screen);
void Key(UINT virtualKey);  // down and up
void AltF4();
// Lets time pass, so that a click does not pair with the one before it.
void AdvanceMs(DWORD ms);
// Runs every message that can be retrieved now, as the application's loop does.
void Pump();
// Runs messages as they come until `done` holds, at most `boundMs`; true when it held.
bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 10000);

// ---- Steps that run from the program's own message loop, one each time it
// waits, in order; a test queues them, then runs the program.
void Then(std::function<void()> step);

// ---- Message boxes and popup menus: what they showed, and the answers given.
struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT buttons;  // the buttons it offered: MB_OK, MB_YESNO...
};
void AnswerNextMessageBox(int answer);  // unanswered: Yes, else OK
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

struct MenuRecord {
  HWND owner;
  std::vector<std::string> items;  // texts; a separator is ""
  std::vector<UINT> ids;           // each item's command; a separator's is 0
  POINT at;                        // the menu's top-left corner on the screen
};
void AnswerNextMenu(UINT command);  // unanswered: the menu is dismissed
const std::vector<MenuRecord>& Menus();
// Runs `step` while the next message box or menu is up, before its answer.
void WhileNextModal(std::function<void()> step);

// ---- The program's debugger output (OutputDebugStringA). ShowDebugOutput
// turns it on for the process and must come before its first line (a static
// initialiser of the test file); a capture holds what came between its two calls.
bool ShowDebugOutput();
void StartDebugCapture();
std::string TakeDebugCapture();

// ---- The desktop's side of top-level windows.
bool HasTaskbarEntry(HWND hwnd);
// The desktop shows the window minimised: on its taskbar, not on the screen.
bool ShownMinimized(HWND hwnd);
// The title and the two icons the desktop shows for a window.
std::string TitleShown(HWND hwnd);
struct WindowIcons {
  HICON big = nullptr;
  HICON small = nullptr;
};
WindowIcons IconsShown(HWND hwnd);
// The taskbar brings a window back (its entry clicked).
void RestoreFromTaskbar(HWND hwnd);
// The taskbar's Close on a window's entry.
void RequestClose(HWND hwnd);
// The notification area shows the icon `id` of `hwnd`.
bool ShowsNotifyIcon(HWND hwnd, UINT id);
// Whether the desktop has a notification area for icons, for the rest of the
// session (it has one unless told): without one, each icon is refused.
void SetNotificationArea(bool shown);
// The notification area comes back without the icon, as after the shell's
// restart (before it says so with the TaskbarCreated message).
void ForgetNotifyIcon(HWND hwnd, UINT id);
// The work area the desktop gives windows, for the rest of the session (the
// desktop's own back after it).
void SetWorkArea(RECT work);
// The top-level windows of the program's thread, shown or not.
std::vector<HWND> TopLevelWindows();

// ---- Pixels: what the screen shows of a top-level window, 0x00RRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<bool> shown;  // inside the window's shape
  std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
  bool Shown(int x, int y) const { return shown[static_cast<std::size_t>(y) * width + x]; }
};
Image Capture(HWND topLevel);

// ---- What the process holds. A count the platform cannot keep is unknown
// (Wine keeps no GDI object counts, and no platform counts icons apart from
// other USER objects): two unknown counts compare equal, so the same
// assertion checks what each platform can tell.
class Count {
 public:
  Count() = default;
  explicit Count(std::size_t n) : n_(n) {}
  friend Count operator+(Count c, std::size_t k) { return c.n_ ? Count(*c.n_ + k) : c; }
  friend Count operator-(Count c, std::size_t k) { return c.n_ ? Count(*c.n_ - k) : c; }
  friend bool operator==(const Count& a, const Count& b) { return !a.n_ || !b.n_ || *a.n_ == *b.n_; }
  friend bool operator<=(const Count& a, const Count& b) { return !a.n_ || !b.n_ || *a.n_ <= *b.n_; }
  friend std::ostream& operator<<(std::ostream& out, const Count& c) {
    return c.n_ ? out << *c.n_ : out << "(unknown)";
  }

 private:
  std::optional<std::size_t> n_;
};
Count LiveWindows();
Count LiveGdiObjects();
Count LiveIcons();
Count LiveMenus();
Count LiveGlobalBlocks();
Count LiveKernelHandles();
// The memory the program holds, in KiB: on our layer the process's resident
// set; on Windows the busy bytes of the process's heaps, where the program's
// allocations are (under Wine the resident set holds Wine's own memory too).
long HeldMemoryKiB();
// The cursor the platform shows now.
HCURSOR Cursor();
// Whether the desktop keeps a window without a sizing border maximised: our
// layer and Windows do; Wine on an X window manager does not (it fixes the
// window's X size, the window manager refuses to maximise it, and Wine takes
// that for a restore), which windows_game_maximise shows on Wine's own desktop.
bool KeepsBorderlessWindowsMaximised();

// ---- The browser's URL cache as the platform keeps it, and its cookies.
// Entries and cookies a test puts there are its own: the session removes them.
void PutInUrlCache(const std::string& url, std::size_t headerBytes = 0);
void SetCookie(const std::string& url, const std::string& nameValue);
// The URLs of the cache's content (cookies are not content).
std::vector<std::string> UrlCacheContent();
// The cookies a page of `url` is sent ("a=1; b=2"), "" for none.
std::string CookiesFor(const std::string& url);

}  // namespace desk
