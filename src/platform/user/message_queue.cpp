// The one thread's message queue: sent messages are nested calls, posted
// messages queue, input is cooked when reached, WM_PAINT comes when nothing
// else is waiting, and the host is shown new pixels before the queue sleeps.
#include <deque>
#include <map>
#include <string>

#include "platform/user/input.h"
#include "platform/user/window.h"

namespace user {
namespace {

// Quit is a flag, not a queued message, so that it can rank behind everything else.
struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> cooked;  // input turned into messages, not yet taken
  bool quit = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// A window filter also lets its descendants through. Both bounds at 0 mean no message filter;
// otherwise the range includes both ends.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
  if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

bool TakeFrom(std::deque<MSG>& list, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!Matches(*it, filter, min, max)) continue;
    *out = *it;
    // Erasing invalidates the iterator, which is fine only because the function returns at once.
    // Messages skipped by the filter keep their order.
    if (remove) list.erase(it);
    return true;
  }
  return false;
}

// One look at everything that could be retrieved now, in the platform's order:
// posted messages, input, then paint.
bool LookOnce(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  Queue& q = TheQueue();
  if (TakeFrom(q.posted, msg, filter, min, max, remove)) return true;
  if (TakeFrom(q.cooked, msg, filter, min, max, remove)) return true;
  // Raw input is cooked one event at a time, and only until a message fits the filter.
  while (input::HasPendingInput()) {
    std::optional<MSG> cooked = input::TakeNextInputMessage();
    if (!cooked) {
      // An event may yield no input message and yet have caused a posted one, so the posted list
      // is tried again before the next event.
      if (TakeFrom(q.posted, msg, filter, min, max, remove)) return true;
      continue;
    }
    if (Matches(*cooked, filter, min, max)) {
      *msg = *cooked;
      // Raw input is taken when cooked, so a message that was only peeked at has to be stored for
      // the next look.
      if (!remove) q.cooked.push_front(*cooked);
      return true;
    }
    // Kept for a later call with a different filter.
    q.cooked.push_back(*cooked);
  }
  if (min == 0 || (WM_PAINT >= min && WM_PAINT <= max)) {
    if (HWND paint = NextWindowToPaint(); paint && (!filter || paint == filter || IsChild(filter, paint))) {
      *msg = {};
      // WM_PAINT is made up from the window's state and never queued. It keeps coming until the
      // window is validated, whether or not the caller removes messages.
      msg->hwnd = paint;
      msg->message = WM_PAINT;
      return true;
    }
  }
  if (q.quit && (min == 0 || (WM_QUIT >= min && WM_QUIT <= max))) {
    *msg = {};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(q.quitCode);
    // A mere peek leaves the quit pending.
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

}  // namespace

// A plain nested call that bypasses the queue and returns the procedure's result; an unknown
// window gives 0.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

}  // namespace user

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return user::Send(hwnd, message, wParam, lParam);
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) return 0;
  static std::map<std::string, UINT> registered;
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The number is worked out before insertion: the first name gets 0xC000, the second 0xC001. For
  // a known name emplace inserts nothing and the old number is returned.
  auto [it, added] = registered.emplace(key, static_cast<UINT>(0xC000 + registered.size()));
  return it->second;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted and queues a message that belongs to no window; DispatchMessageA
  // ignores such a message.
  if (hwnd && !user::Find(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // The cursor position at posting time, which GetMessagePos reports once the message has been
  // removed.
  m.pt = user::TheDesktop().cursorPos;
  user::TheQueue().posted.push_back(m);
  return TRUE;
}

// Messages already waiting are still delivered before WM_QUIT. A second call replaces the exit
// code.
void PostQuitMessage(int exitCode) {
  user::TheQueue().quit = true;
  user::TheQueue().quitCode = exitCode;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  if (user::LookOnce(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) {
    // Only removal makes a message current, so GetMessageTime and GetMessagePos do not follow a
    // peek.
    if (remove & PM_REMOVE) user::TheDesktop().currentMessage = *msg;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  for (;;) {
    if (user::LookOnce(msg, hwnd, filterMin, filterMax, true)) {
      user::TheDesktop().currentMessage = *msg;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    // The queue has run dry here, so everything painted since the last wait goes to the host in
    // one go before the thread sleeps.
    user::PresentPendingDamage();
    if (!host::CurrentHost().WaitForEvents()) PostQuitMessage(0);  // nothing can ever come again
  }
}

BOOL WaitMessage() {
  user::PresentPendingDamage();
  return host::CurrentHost().WaitForEvents() ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  UINT vk = static_cast<UINT>(msg->wParam);
  const BYTE* keys = user::TheDesktop().keyState;
  bool shift = (keys[VK_SHIFT] & 0x80) != 0;
  int ch = 0;
  // Letters differ by 32 between cases: 'A' is 65 and without shift becomes 97, 'a'.
  if (vk >= 'A' && vk <= 'Z')
    ch = shift ? static_cast<int>(vk) : static_cast<int>(vk) + 32;
  else if (vk >= '0' && vk <= '9')
    ch = static_cast<int>(vk);
  else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
    ch = static_cast<int>(vk);
  if (!ch) return FALSE;
  // The character joins the posted list, which is searched before input, so it arrives ahead of
  // the next key.
  PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  user::Window* w = user::Find(msg->hwnd);
  if (!w || !w->proc) return 0;
  LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // A window procedure that ignores WM_PAINT still gets its area validated,
  // so the queue does not spin on it.
  if (msg->message == WM_PAINT) {
    // Looked up again because the procedure may have destroyed the window.
    if (user::Window* still = user::Find(msg->hwnd)) {
      still->update.Clear();
      still->eraseNeeded = false;
      still->paintInternal = false;
    }
  }
  return result;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

DWORD GetMessageTime() { return user::TheDesktop().currentMessage.time; }

DWORD GetMessagePos() {
  POINT p = user::TheDesktop().currentMessage.pt;
  // x goes in the low word and y in the high word: (10, 20) gives 0x0014000A.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
