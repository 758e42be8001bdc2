// The test desk on the real platform: input goes through the platform's own
// input queue (SendInput), so hit testing, capture and key state are the
// platform's; message boxes and popup menus are read and answered from hooks
// on this thread; pixels are read back from the window's own DC.
#include <deque>
#include <utility>

#include "platform/framework/afx_winapp.h"
#include "support/desk.h"

namespace desk {
namespace {

// A message box's text control, as the platform numbers it.
constexpr int kMessageBoxText = 0xFFFF;

struct Desk {
  std::deque<std::function<void()>> steps;
  UINT_PTR stepTimer = 0;
  std::deque<int> boxAnswers;
  std::deque<UINT> menuAnswers;
  std::deque<std::function<void()>> modalSteps;
  HMENU openMenu = nullptr;
  std::vector<MessageBoxRecord> boxes;
  std::vector<MenuRecord> menus;
  HHOOK cbt = nullptr;
  HHOOK callWindowProc = nullptr;
};

Desk& TheDesk() {
  static Desk desk;
  return desk;
}

std::string TextOf(HWND hwnd) {
  char text[1024] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  return name;
}

void RunModalStep() {
  Desk& desk = TheDesk();
  if (desk.modalSteps.empty()) return;
  std::function<void()> step = std::move(desk.modalSteps.front());
  desk.modalSteps.pop_front();
  step();
}

// A message box coming up: noted, and answered as the test asked (Yes where
// there is a Yes, else OK).
void AnswerMessageBox(HWND box) {
  Desk& desk = TheDesk();
  RunModalStep();
  HWND text = ::GetDlgItem(box, kMessageBoxText);
  desk.boxes.push_back({::GetWindow(box, GW_OWNER), text ? TextOf(text) : std::string(), TextOf(box)});
  int answer = ::GetDlgItem(box, IDYES) ? IDYES : IDOK;
  if (!desk.boxAnswers.empty()) {
    answer = desk.boxAnswers.front();
    desk.boxAnswers.pop_front();
  }
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
}

LRESULT CALLBACK OnComputerBasedTraining(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    if (ClassOf(hwnd) == "#32770" && ::GetDlgItem(hwnd, kMessageBoxText)) AnswerMessageBox(hwnd);
  }
  return ::CallNextHookEx(TheDesk().cbt, code, wParam, lParam);
}

std::vector<std::string> ItemsOf(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
    char text[256] = {};
    if (!(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
      ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back(text);
  }
  return items;
}

// The player's keys to the menu's loop: down to the item and Enter, or
// Escape (a dismissed menu).
void ChooseFromMenu(HWND menuWindow, HMENU menu, UINT command) {
  int downs = 0;
  bool found = false;
  for (int i = 0, n = ::GetMenuItemCount(menu); i < n && !found; ++i) {
    if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
    ++downs;
    found = ::GetMenuItemID(menu, i) == command;
  }
  if (!command || !found) {
    ::PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  for (int i = 0; i < downs; ++i) ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

// A popup menu: its items when it opens, its place and the answer once its
// loop waits (the owner hears WM_ENTERIDLE with the menu's window).
LRESULT CALLBACK OnCallWindowProc(int code, WPARAM wParam, LPARAM lParam) {
  Desk& desk = TheDesk();
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_INITMENUPOPUP && !HIWORD(call->lParam)) {
    desk.openMenu = reinterpret_cast<HMENU>(call->wParam);
    desk.menus.push_back({call->hwnd, ItemsOf(desk.openMenu), {}});
  } else if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU && !desk.menus.empty() &&
             desk.menus.back().owner == call->hwnd) {
    MenuRecord& menu = desk.menus.back();
    if (menu.at.x == 0 && menu.at.y == 0) {
      RECT r{};
      ::GetWindowRect(reinterpret_cast<HWND>(call->lParam), &r);
      menu.at = {r.left, r.top};
      UINT answer = 0;
      if (!desk.menuAnswers.empty()) {
        answer = desk.menuAnswers.front();
        desk.menuAnswers.pop_front();
      }
      RunModalStep();
      ChooseFromMenu(reinterpret_cast<HWND>(call->lParam), desk.openMenu, answer);
    }
  }
  return ::CallNextHookEx(desk.callWindowProc, code, wParam, lParam);
}

void Settle() {
  for (int round = 0; round < 1000; ++round) {
    MSG msg;
    bool any = false;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
    }
    if (!any && !::GetQueueStatus(QS_ALLINPUT)) return;
  }
}

void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ::SendInput(1, &input, sizeof input);
  Settle();
}

void PointAt(POINT screen) {
  ::SetCursorPos(screen.x, screen.y);
  SendMouse(MOUSEEVENTF_MOVE);  // no travel: the move at the new place
}

void SendKey(UINT virtualKey, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtualKey);
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ::SendInput(1, &input, sizeof input);
  Settle();
}

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  Desk& desk = TheDesk();
  ::KillTimer(nullptr, desk.stepTimer);
  desk.stepTimer = 0;
  if (desk.steps.empty()) return;
  std::function<void()> step = std::move(desk.steps.front());
  desk.steps.pop_front();
  // The next step comes when the queue is idle again: timers come last.
  if (!desk.steps.empty()) desk.stepTimer = ::SetTimer(nullptr, 0, 1, &RunNextStep);
  step();
}

}  // namespace

struct Session::State {};

Session::Session() : state_(std::make_unique<State>()) {
  Desk& desk = TheDesk();
  desk.steps.clear();
  desk.boxAnswers.clear();
  desk.menuAnswers.clear();
  desk.boxes.clear();
  desk.menus.clear();
  desk.modalSteps.clear();
  if (!desk.cbt) desk.cbt = ::SetWindowsHookExA(WH_CBT, &OnComputerBasedTraining, nullptr, ::GetCurrentThreadId());
  if (!desk.callWindowProc)
    desk.callWindowProc = ::SetWindowsHookExA(WH_CALLWNDPROC, &OnCallWindowProc, nullptr, ::GetCurrentThreadId());
  // Keeps presses of earlier tests from pairing with this test's presses.
  AdvanceMs(::GetDoubleClickTime() + 1);
}

Session::~Session() {
  Desk& desk = TheDesk();
  if (desk.stepTimer) ::KillTimer(nullptr, desk.stepTimer);
  desk.stepTimer = 0;
  desk.steps.clear();
  for (UINT button : {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP})
    if (::GetAsyncKeyState(button == MOUSEEVENTF_LEFTUP ? VK_LBUTTON : VK_RBUTTON) < 0) SendMouse(button);
  Settle();
}

void MoveTo(POINT screen) { PointAt(screen); }

void Press(POINT screen) {
  PointAt(screen);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
}

void Release(POINT screen) {
  PointAt(screen);
  SendMouse(MOUSEEVENTF_LEFTUP);
}

void Click(POINT screen) {
  Press(screen);
  Release(screen);
}

void DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

void Key(UINT virtualKey) {
  SendKey(virtualKey, true);
  SendKey(virtualKey, false);
}

void AltF4() {
  SendKey(VK_MENU, true);
  Key(VK_F4);
  SendKey(VK_MENU, false);
}

// The platform pairs clicks by its own clock.
void AdvanceMs(DWORD ms) {
  DWORD pairing = ::GetDoubleClickTime() + 1;
  ::Sleep(ms < pairing ? ms : pairing);
}

void Pump() { Settle(); }

bool PumpUntil(const std::function<bool()>& done, DWORD boundMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    Settle();
    if (done()) return true;
    if (::GetTickCount() - start >= boundMs) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

namespace {

struct DebugCapture {
  bool on = false;
  std::string text;
};
DebugCapture& Debug() {
  static DebugCapture capture;
  return capture;
}

// OutputDebugStringA raises the platform's print exception for a debugger;
// a handler of the process's own sees it first.
LONG CALLBACK OnDebugPrint(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  if (Debug().on) {
    const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    Debug().text.append(text, record->ExceptionInformation[0] ? record->ExceptionInformation[0] - 1 : 0);
    Debug().text += '\n';
  }
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool ShowDebugOutput() { return ::AddVectoredExceptionHandler(1, &OnDebugPrint) != nullptr; }

void StartDebugCapture() {
  Debug().text.clear();
  Debug().on = true;
}

std::string TakeDebugCapture() {
  Debug().on = false;
  return std::move(Debug().text);
}

void Then(std::function<void()> step) {
  Desk& desk = TheDesk();
  desk.steps.push_back(std::move(step));
  if (!desk.stepTimer) desk.stepTimer = ::SetTimer(nullptr, 0, 1, &RunNextStep);
}

void AnswerNextMessageBox(int answer) { TheDesk().boxAnswers.push_back(answer); }
const std::vector<MessageBoxRecord>& MessageBoxes() { return TheDesk().boxes; }
void ClearMessageBoxes() { TheDesk().boxes.clear(); }
void AnswerNextMenu(UINT command) { TheDesk().menuAnswers.push_back(command); }
void WhileNextModal(std::function<void()> step) { TheDesk().modalSteps.push_back(std::move(step)); }
const std::vector<MenuRecord>& Menus() { return TheDesk().menus; }

// As the shell decides: a visible window that is not a tool window, and that
// has no owner or asks for an entry of its own.
bool HasTaskbarEntry(HWND hwnd) {
  if (!::IsWindowVisible(hwnd)) return false;
  LONG exStyle = ::GetWindowLongA(hwnd, GWL_EXSTYLE);
  if (exStyle & WS_EX_TOOLWINDOW) return false;
  return (exStyle & WS_EX_APPWINDOW) || !::GetWindow(hwnd, GW_OWNER);
}

void RestoreFromTaskbar(HWND hwnd) {
  ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
}

// The shell answers a change to an icon only when the icon is there.
bool ShowsNotifyIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = id;
  return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

Image Capture(HWND topLevel) {
  RECT r{};
  ::GetWindowRect(topLevel, &r);
  Image image{r.right - r.left, r.bottom - r.top, {}};
  if (image.width <= 0 || image.height <= 0) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC window = ::GetWindowDC(topLevel);
  HDC memory = ::CreateCompatibleDC(window);
  HBITMAP section = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, section);
  ::BitBlt(memory, 0, 0, image.width, image.height, window, 0, 0, SRCCOPY);
  ::GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height);
  for (std::uint32_t& p : image.pixels) p &= 0xFFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(section);
  ::DeleteDC(memory);
  ::ReleaseDC(topLevel, window);
  return image;
}

// Every window of this thread, children included.
Count LiveWindows() {
  std::size_t n = 0;
  struct Top {
    static BOOL CALLBACK Add(HWND hwnd, LPARAM count) {
      auto& total = *reinterpret_cast<std::size_t*>(count);
      ++total;
      struct Child {
        static BOOL CALLBACK Add(HWND, LPARAM c) {
          ++*reinterpret_cast<std::size_t*>(c);
          return TRUE;
        }
      };
      ::EnumChildWindows(hwnd, &Child::Add, count);
      return TRUE;
    }
  };
  ::EnumThreadWindows(::GetCurrentThreadId(), &Top::Add, reinterpret_cast<LPARAM>(&n));
  return Count(n);
}

// Wine counts no GDI objects (it answers 0); a process with windows has some.
Count LiveGdiObjects() {
  DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  return n ? Count(n) : Count();
}

Count LiveIcons() { return Count(); }
Count LiveMenus() { return Count(); }
HCURSOR Cursor() { return ::GetCursor(); }

}  // namespace desk
