// The test desk on the real platform: input goes through the platform's own
// input queue (SendInput), so hit testing, capture and key state are the
// platform's; message boxes and popup menus are read and answered from hooks
// on this thread; pixels are read back from the window's own DC.
#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "framework/afx_winapp.h"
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
  bool inStep = false;
  // Menus and message boxes up now: a step waits for them, as on a desktop
  // whose modal questions answer at once.
  int menusUp = 0;
  std::vector<HWND> boxesUp;
  std::optional<RECT> workAreaBefore;
  HWND refusingTray = nullptr;
  std::vector<std::string> cacheEntries;
  std::vector<std::string> cookies;  // "url\nname"
  // The window the taskbar restored last, and when.
  HWND restored = nullptr;
  DWORD restoredAt = 0;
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
  UINT buttons = MB_OK;
  if (::GetDlgItem(box, IDYES)) buttons = ::GetDlgItem(box, IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
  else if (::GetDlgItem(box, IDCANCEL)) buttons = MB_OKCANCEL;
  desk.boxes.push_back({::GetWindow(box, GW_OWNER), text ? TextOf(text) : std::string(), TextOf(box), buttons});
  int answer = ::GetDlgItem(box, IDYES) ? IDYES : IDOK;
  if (!desk.boxAnswers.empty()) {
    answer = desk.boxAnswers.front();
    desk.boxAnswers.pop_front();
  }
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, answer)));
}

LRESULT CALLBACK OnComputerBasedTraining(int code, WPARAM wParam, LPARAM lParam) {
  Desk& desk = TheDesk();
  auto hwnd = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && ClassOf(hwnd) == "#32770" && ::GetDlgItem(hwnd, kMessageBoxText) &&
      std::find(desk.boxesUp.begin(), desk.boxesUp.end(), hwnd) == desk.boxesUp.end()) {
    desk.boxesUp.push_back(hwnd);
    AnswerMessageBox(hwnd);
  } else if (code == HCBT_DESTROYWND) {
    std::erase(desk.boxesUp, hwnd);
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

std::vector<UINT> IdsOf(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
    bool separator = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR;
    ids.push_back(separator ? 0 : ::GetMenuItemID(menu, i));
  }
  return ids;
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
  if (code == HC_ACTION && call->message == WM_SYSCOMMAND && (call->wParam & 0xFFF0) == SC_MINIMIZE &&
      call->hwnd == desk.restored && ::GetTickCount() - desk.restoredAt < 2000) {
    // Under Wine on an X window manager the manager's word that it carried
    // out a minimise can come after the taskbar's restore, and Wine takes it
    // for a new minimise: the player would press the entry again.
    desk.restored = nullptr;
    ::PostMessageA(call->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (code == HC_ACTION && call->message == WM_ENTERMENULOOP) {
    ++desk.menusUp;
  } else if (code == HC_ACTION && call->message == WM_EXITMENULOOP) {
    desk.menusUp = std::max(0, desk.menusUp - 1);
  } else if (code == HC_ACTION && call->message == WM_INITMENUPOPUP && !HIWORD(call->lParam)) {
    desk.openMenu = reinterpret_cast<HMENU>(call->wParam);
    desk.menus.push_back({call->hwnd, ItemsOf(desk.openMenu), IdsOf(desk.openMenu), {}});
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

void RunMessages() {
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

// Outside the program's loop, the test's own pump handles what input caused;
// inside a step the program's loop does, once the step returns.
void Settle() {
  if (!TheDesk().inStep) RunMessages();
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
  if (desk.menusUp || !desk.boxesUp.empty()) return;  // the timer comes again
  ::KillTimer(nullptr, desk.stepTimer);
  desk.stepTimer = 0;
  if (desk.steps.empty()) return;
  std::function<void()> step = std::move(desk.steps.front());
  desk.steps.pop_front();
  // The next step comes when the queue is idle again: timers come last.
  if (!desk.steps.empty()) desk.stepTimer = ::SetTimer(nullptr, 0, 1, &RunNextStep);
  bool outer = desk.inStep;
  desk.inStep = true;
  step();
  desk.inStep = outer;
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
  desk.menusUp = 0;
  desk.boxesUp.clear();
  if (!desk.cbt) desk.cbt = ::SetWindowsHookExA(WH_CBT, &OnComputerBasedTraining, nullptr, ::GetCurrentThreadId());
  if (!desk.callWindowProc)
    desk.callWindowProc = ::SetWindowsHookExA(WH_CALLWNDPROC, &OnCallWindowProc, nullptr, ::GetCurrentThreadId());
  // Keeps presses of earlier tests from pairing with this test's presses.
  AdvanceMs(::GetDoubleClickTime() + 1);
}

namespace {

void RemoveWhatTheTestPutInTheCache(Desk& desk) {
  for (const std::string& url : desk.cacheEntries) ::DeleteUrlCacheEntryA(url.c_str());
  desk.cacheEntries.clear();
  for (const std::string& cookie : desk.cookies) {
    std::size_t cut = cookie.find('\n');
    std::string gone = cookie.substr(cut + 1) + "=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
    ::InternetSetCookieA(cookie.substr(0, cut).c_str(), nullptr, gone.c_str());
  }
  desk.cookies.clear();
}

}  // namespace

Session::~Session() {
  Desk& desk = TheDesk();
  RemoveWhatTheTestPutInTheCache(desk);
  SetNotificationArea(true);
  if (desk.workAreaBefore) ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &*desk.workAreaBefore, 0);
  desk.workAreaBefore.reset();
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

void Pump() { RunMessages(); }

bool PumpUntil(const std::function<bool()>& done, DWORD boundMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    RunMessages();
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

bool ShownMinimized(HWND hwnd) { return ::IsIconic(hwnd) != FALSE; }

std::string TitleShown(HWND hwnd) { return TextOf(hwnd); }

// The shell asks the window for its icons.
WindowIcons IconsShown(HWND hwnd) {
  return {reinterpret_cast<HICON>(::SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0)),
          reinterpret_cast<HICON>(::SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0))};
}

void RestoreFromTaskbar(HWND hwnd) {
  TheDesk().restored = hwnd;
  TheDesk().restoredAt = ::GetTickCount();
  ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
}

void RequestClose(HWND hwnd) {
  ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  Settle();
}

void ForgetNotifyIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = id;
  ::Shell_NotifyIconA(NIM_DELETE, &data);
}

namespace {

// The shell's notification area is the window the shell finds by its class
// name, the topmost first: a hidden one of the desk's, above the real one,
// refuses every request, as a desktop without a notification area does.
LRESULT CALLBACK RefusingTrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) return FALSE;
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND NewRefusingTray() {
  static const ATOM windowClass = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RefusingTrayProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "Shell_TrayWnd";
    return ::RegisterClassA(&wc);
  }();
  if (!windowClass) return nullptr;
  return ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

void SetNotificationArea(bool shown) {
  Desk& desk = TheDesk();
  if (!shown && !desk.refusingTray) desk.refusingTray = NewRefusingTray();
  if (shown && desk.refusingTray) {
    ::DestroyWindow(desk.refusingTray);
    desk.refusingTray = nullptr;
  }
}

void SetWorkArea(RECT work) {
  Desk& desk = TheDesk();
  if (!desk.workAreaBefore) {
    RECT before{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &before, 0);
    desk.workAreaBefore = before;
  }
  ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0);
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  struct Top {
    static BOOL CALLBACK Add(HWND hwnd, LPARAM list) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
      return TRUE;
    }
  };
  ::EnumThreadWindows(::GetCurrentThreadId(), &Top::Add, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The shell answers a change to an icon only when the icon is there.
bool ShowsNotifyIcon(HWND hwnd, UINT id) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = id;
  return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

namespace {

// The window's shape in its own coordinates: its window region, or all of it.
std::vector<bool> ShapeOf(HWND hwnd, int width, int height) {
  std::vector<bool> shown(static_cast<std::size_t>(width) * height, true);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  int kind = ::GetWindowRgn(hwnd, region);
  if (kind == SIMPLEREGION || kind == COMPLEXREGION || kind == NULLREGION) {
    shown.assign(shown.size(), false);
    DWORD bytes = ::GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> data(bytes);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (bytes && ::GetRegionData(region, bytes, header)) {
      const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
      for (DWORD i = 0; i < header->rdh.nCount; ++i)
        for (int y = std::max(0L, rects[i].top); y < std::min<LONG>(height, rects[i].bottom); ++y)
          for (int x = std::max(0L, rects[i].left); x < std::min<LONG>(width, rects[i].right); ++x)
            shown[static_cast<std::size_t>(y) * width + x] = true;
    }
  }
  ::DeleteObject(region);
  return shown;
}

}  // namespace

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
  image.shown = ShapeOf(topLevel, image.width, image.height);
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
Count LiveGlobalBlocks() { return Count(); }

Count LiveKernelHandles() {
  DWORD n = 0;
  return ::GetProcessHandleCount(::GetCurrentProcess(), &n) && n ? Count(n) : Count();
}

long HeldMemoryKiB() {
  std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  std::size_t bytes = 0;
  for (HANDLE heap : heaps) {
    if (!::HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (::HeapWalk(heap, &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    ::HeapUnlock(heap);
  }
  return static_cast<long>(bytes / 1024);
}
HCURSOR Cursor() { return ::GetCursor(); }

bool KeepsBorderlessWindowsMaximised() {
  HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return !(ntdll && ::GetProcAddress(ntdll, "wine_get_version"));
}

// Through the platform's own cache: a file for the entry, committed with
// its headers.
void PutInUrlCache(const std::string& url, std::size_t headerBytes) {
  char file[MAX_PATH] = {};
  if (!::CreateUrlCacheEntryA(url.c_str(), 0, "", file, 0)) return;
  HANDLE h = ::CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    ::WriteFile(h, "body", 4, &written, nullptr);
    ::CloseHandle(h);
  }
  std::string headers = "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(headerBytes, 'h') + "\r\n\r\n";
  FILETIME never{};
  if (::CommitUrlCacheEntryA(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, reinterpret_cast<BYTE*>(headers.data()),
                             static_cast<DWORD>(headers.size()), nullptr, nullptr))
    TheDesk().cacheEntries.push_back(url);
}

void SetCookie(const std::string& url, const std::string& nameValue) {
  std::string persistent = nameValue + "; expires=Fri, 31 Dec 2100 23:59:59 GMT";
  if (::InternetSetCookieA(url.c_str(), nullptr, persistent.c_str()))
    TheDesk().cookies.push_back(url + "\n" + nameValue.substr(0, nameValue.find('=')));
}

std::vector<std::string> UrlCacheContent() {
  std::vector<std::string> urls;
  std::vector<unsigned char> buffer(4096);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size());
  HANDLE find = nullptr;
  for (;;) {
    BOOL ok = find ? ::FindNextUrlCacheEntryA(find, entry, &size) : (find = ::FindFirstUrlCacheEntryA(nullptr, entry, &size)) != nullptr;
    if (!ok && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      buffer.resize(size);
      entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data());
      continue;
    }
    if (!ok) break;
    if (!(entry->CacheEntryType & COOKIE_CACHE_ENTRY)) urls.push_back(entry->lpszSourceUrlName);
    size = static_cast<DWORD>(buffer.size());
  }
  if (find) ::FindCloseUrlCache(find);
  return urls;
}

std::string CookiesFor(const std::string& url) {
  char text[4096] = {};
  DWORD size = sizeof text;
  return ::InternetGetCookieA(url.c_str(), nullptr, text, &size) ? std::string(text) : std::string();
}

}  // namespace desk
