// Input from the host becomes window messages: hit testing, capture, the
// cursor, mouse activation, double clicks, keyboard focus and system keys.
#include "platform/user/input.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/user/menu_tracking.h"
#include "platform/user/window.h"

namespace user::input {
namespace {

// The notification icon an event is about.
struct IconOf {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  bool operator==(const IconOf&) const = default;
};

// One record serves all kinds of event, so which fields mean something depends on kind.
struct Event {
  enum class Kind { Move, Button, Key, Close, ShowState, Activation, Placed, IconPress, IconMenuChoice } kind;
  POINT screen;
  Button button = Button::Left;
  // For Activation events this holds whether the window became active.
  bool down = false;
  UINT virtualKey = 0;  // also the icon's mouse message, or the chosen command
  DWORD time = 0;
  // Set for Close, ShowState, Activation and Placed. Pointer and key events find their window only
  // when they are taken from the queue.
  HWND target = nullptr;
  host::ShowState state = host::ShowState::Normal;
  RECT rect{};
  IconOf icon;
};

// The one queue, built on first use. Producers append at the back, and both take functions remove
// from the front.
std::deque<Event>& Events() {
  static std::deque<Event> events;
  return events;
}

UINT ButtonKey(Button b) {
  switch (b) {
    case Button::Left: return VK_LBUTTON;
    case Button::Right: return VK_RBUTTON;
    default: return VK_MBUTTON;
  }
}

UINT ClientButtonMessage(Button b, bool down) {
  switch (b) {
    case Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

// Builds the MK_ flags from the key table, so SetKey must have run for the event first. A left
// press then carries MK_LBUTTON in its own message, and the release does not.
WPARAM KeyFlags() {
  const BYTE* k = TheDesktop().keyState;
  WPARAM flags = 0;
  if (k[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// The toggle bit flips only when a key goes from up to down, so auto-repeat leaves it alone. From
// 0x00, a press gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
void SetKey(UINT vk, bool down) {
  BYTE& k = TheDesktop().keyState[vk & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

// The deepest enabled, visible window under a screen point, by geometry.
HWND Deepest(HWND hwnd, POINT screen) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  POINT origin = ClientOriginOnScreen(*w);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  // Child rectangles are relative to the parent's client area, hence the local point. The first
  // match wins, so the order of children decides between overlapping siblings.
  for (HWND child : w->children) {
    Window* c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (local.x >= c->rect.left && local.x < c->rect.right && local.y >= c->rect.top && local.y < c->rect.bottom) {
      // A disabled child still covers the siblings after it, but its input goes to the parent.
      if (c->style & WS_DISABLED) return hwnd;
      // The screen point is passed on, not the local one, because each level subtracts its own
      // client origin.
      return Deepest(child, screen);
    }
  }
  return hwnd;
}

// The double-click rule: same button and window, within the time and the
// double-click rectangle, and not the third press of a double click.
bool IsDoubleClick(HWND target, UINT message, POINT pt, DWORD time) {
  Desktop& d = TheDesktop();
  // The unsigned time difference stays right when the tick count wraps: 0x10 minus 0xFFFFFFF0 is
  // 0x20, or 32 ms. Half the metric is allowed on each side, so a width of 4 accepts 2 pixels left
  // or right.
  bool dbl = !d.lastClickWasDouble && d.lastClickWindow == target && d.lastClickMessage == message &&
             time - d.lastClickTime <= GetDoubleClickTime() &&
             std::abs(pt.x - d.lastClickPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(pt.y - d.lastClickPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // Every press is recorded, matching or not. After a double click the third press counts as
  // single, and a fourth can pair with the third.
  d.lastClickWindow = target;
  d.lastClickMessage = message;
  d.lastClickTime = time;
  d.lastClickPos = pt;
  d.lastClickWasDouble = dbl;
  return dbl;
}

// Records which window the pointer is over and posts WM_MOUSELEAVE to the one it left, if that
// window asked. The request is used up by this, so a window must call TrackMouseEvent again for
// the next leave.
void UpdateMouseWindow(HWND now) {
  Desktop& d = TheDesktop();
  if (d.mouseWindow == now) return;
  HWND before = d.mouseWindow;
  d.mouseWindow = now;
  if (Window* old = Find(before); old && old->trackLeave) {
    old->trackLeave = false;
    PostMessageA(before, WM_MOUSELEAVE, 0, 0);
  }
}

// Turns a pointer event into a message for one window, sending the hit test, cursor and activation
// messages on the way. Those handlers can destroy the target, so it is looked up again after them,
// and the event yields nothing if it is gone.
std::optional<MSG> CookPointer(const Event& e) {
  Desktop& d = TheDesktop();
  d.cursorPos = e.screen;
  // Done before a target is sought, so the key table stays right even when the event reaches no
  // window.
  if (e.kind == Event::Kind::Button) SetKey(ButtonKey(e.button), e.down);

  // A capturing window gets the event wherever the pointer is. It skips the hit test, and hit
  // stays HTCLIENT.
  HWND target = d.capture;
  LRESULT hit = HTCLIENT;
  if (!target) {
    target = WindowFromPoint(e.screen);
    if (target) {
      // Deepest never returns a disabled child, so only a top-level window can turn up disabled
      // here. Its input is dropped.
      if (Window* w = Find(target); w && (w->style & WS_DISABLED) && IsTopLevel(*w)) target = nullptr;
    }
    if (target) {
      hit = Send(target, WM_NCHITTEST, 0, MakePointLParam(e.screen.x, e.screen.y));
      // HTTRANSPARENT hands the point to the parent, which is asked in turn. When the parents run
      // out there is no target.
      while (hit == HTTRANSPARENT && target) {
        target = GetParent(target);
        hit = target ? Send(target, WM_NCHITTEST, 0, MakePointLParam(e.screen.x, e.screen.y)) : HTNOWHERE;
      }
    }
  }
  if (!target || !Find(target)) {
    // Leaving all windows also counts as leaving the last one, so its pending leave notice goes
    // out.
    UpdateMouseWindow(nullptr);
    return std::nullopt;
  }
  UpdateMouseWindow(target);

  UINT message = WM_MOUSEMOVE;
  if (e.kind == Event::Kind::Button) message = ClientButtonMessage(e.button, e.down);
  bool client = d.capture || hit == HTCLIENT;

  if (!d.capture) {
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (!Find(target)) return std::nullopt;
  }
  if (e.kind == Event::Kind::Button && e.down) {
    Window* top = TopLevelOf(Find(target));
    // Only a press activates, and only when the top-level window isn't active yet. The target can
    // refuse with MA_NOACTIVATE and still receive the press.
    if (top && d.active != top->handle) {
      LRESULT ma = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                        MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
      if (ma != MA_NOACTIVATE && Find(top->handle)) Activate(top->handle, WA_CLICKACTIVE);
      if (!Find(target)) return std::nullopt;
    }
  }

  MSG msg;
  msg.hwnd = target;
  msg.time = e.time;
  msg.pt = e.screen;
  if (client) {
    POINT local = e.screen;
    // During capture the pointer may be outside the window, so these coordinates can be negative.
    ScreenToClient(target, &local);
    if (e.kind == Event::Kind::Button && e.down) {
      Window* w = Find(target);
      bool dblClass = w && (w->windowClass->style & CS_DBLCLKS);
      // IsDoubleClick comes first in the condition because it also records the press. With
      // dblClass first, presses on classes without CS_DBLCLKS would go unrecorded. WM_LBUTTONDOWN,
      // 0x0201, becomes WM_LBUTTONDBLCLK, 0x0203.
      if (IsDoubleClick(target, message, e.screen, e.time) && dblClass) message += 2;  // ...DOWN to ...DBLCLK
    }
    msg.message = message;
    msg.wParam = KeyFlags();
    msg.lParam = MakePointLParam(local.x, local.y);
  } else {
    // Client and non-client mouse messages run in the same order, so a shift converts them: 0x0201
    // - 0x0200 + 0x00A0 is 0x00A1, WM_NCLBUTTONDOWN. Double clicks here don't depend on
    // CS_DBLCLKS.
    UINT nc = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    if (e.kind == Event::Kind::Button && e.down && IsDoubleClick(target, message, e.screen, e.time)) nc += 2;
    msg.message = nc;
    // Non-client messages carry the hit code instead of key flags, and screen instead of client
    // coordinates.
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MakePointLParam(e.screen.x, e.screen.y);
  }
  return msg;
}

// Turns a key event into a message for the focus window, or for the active window when nothing has
// the focus.
std::optional<MSG> CookKey(const Event& e) {
  Desktop& d = TheDesktop();
  // Must be read before SetKey overwrites it; it becomes the previous-state bit in lParam.
  bool wasDown = (d.keyState[e.virtualKey & 0xFF] & 0x80) != 0;
  SetKey(e.virtualKey, e.down);
  if (e.virtualKey == VK_SHIFT || e.virtualKey == VK_CONTROL || e.virtualKey == VK_MENU) {
    // Modifier state only; the Alt key itself still reaches the window.
    if (e.virtualKey != VK_MENU) return std::nullopt;
  }
  HWND target = d.focus ? d.focus : d.active;
  if (!target || !Find(target)) return std::nullopt;
  // Read after SetKey, so a press of Alt counts itself as held and arrives as WM_SYSKEYDOWN unless
  // Ctrl is down.
  bool alt = (d.keyState[VK_MENU] & 0x80) != 0;
  bool ctrl = (d.keyState[VK_CONTROL] & 0x80) != 0;
  // Alt together with Ctrl stays an ordinary key. With no focus window, every key that gets this
  // far is a system key for the active window.
  bool system = (alt && !ctrl) || e.virtualKey == VK_F10 || !d.focus;
  MSG msg;
  msg.hwnd = target;
  msg.time = e.time;
  msg.pt = d.cursorPos;
  msg.message = e.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  msg.wParam = e.virtualKey;
  // Repeat count 1 in the low bits, then Alt held in bit 29, previously down in bit 30 and release
  // in bit 31. Releasing a held key without Alt gives 0xC0000001.
  DWORD lp = 1;
  if (alt) lp |= 1u << 29;
  if (wasDown) lp |= 1u << 30;
  if (!e.down) lp |= 1u << 31;
  msg.lParam = static_cast<LPARAM>(lp);
  return msg;
}

}  // namespace

// Like the other producers below, this only queues. The cursor position and key table change when
// the event is taken, so they match the message being handled.
void PointerMoved(POINT screen, DWORD time) { Events().push_back({Event::Kind::Move, screen, {}, false, 0, time}); }

void ButtonChanged(Button button, bool down, POINT screen, DWORD time) {
  Events().push_back({Event::Kind::Button, screen, button, down, 0, time});
}

void KeyChanged(UINT virtualKey, bool down, DWORD time) {
  Events().push_back({Event::Kind::Key, {}, Button::Left, down, virtualKey, time});
}

void CloseRequested(HWND topLevel) {
  Event e{Event::Kind::Close, {}};
  e.target = topLevel;
  Events().push_back(e);
}

void ShowStateRequested(HWND topLevel, host::ShowState state) {
  Event e{Event::Kind::ShowState, {}};
  e.target = topLevel;
  e.state = state;
  Events().push_back(e);
}

void ActivationChanged(HWND topLevel, bool active) {
  Event e{Event::Kind::Activation, {}};
  e.target = topLevel;
  e.down = active;
  Events().push_back(e);
}

void WindowPlaced(HWND topLevel, RECT rect) {
  Event e{Event::Kind::Placed, {}};
  e.target = topLevel;
  e.rect = rect;
  Events().push_back(e);
}

namespace {

// Whether an equal request is still queued. For both icon kinds virtualKey holds what was asked, a
// mouse message or a command.
bool Waits(Event::Kind kind, const IconOf& icon, UINT what) {
  return std::any_of(Events().begin(), Events().end(),
                     [&](const Event& e) { return e.kind == kind && e.icon == icon && e.virtualKey == what; });
}

// Anyone on the session bus can ask for an icon's menu or press it: one menu
// at a time, and one request of each kind waiting, however many come.
bool Wanted(Event::Kind kind, const IconOf& icon, UINT what) {
  // An open menu turns away menu choices and right presses, but other presses can still queue.
  if (menu::IsOpen() && (kind == Event::Kind::IconMenuChoice || what == WM_RBUTTONDOWN)) return false;
  // Only waiting requests block a repeat; once one is taken, the same request can queue again.
  return !Waits(kind, icon, what);
}

}  // namespace

void NotifyIconPressed(const host::NotifyIconRequest& icon, UINT mouseMessage, POINT screen) {
  Event e{Event::Kind::IconPress, screen};
  // The caller passes no time, so the host's clock stamps the press.
  e.time = host::CurrentHost().NowMs();
  e.icon = {icon.hwnd, icon.id, icon.callbackMessage};
  e.virtualKey = mouseMessage;
  if (Wanted(e.kind, e.icon, mouseMessage)) Events().push_back(e);
}

void NotifyIconMenuChosen(const host::NotifyIconRequest& icon, UINT commandId) {
  Event e{Event::Kind::IconMenuChoice, {}};
  e.icon = {icon.hwnd, icon.id, icon.callbackMessage};
  e.virtualKey = commandId;
  if (Wanted(e.kind, e.icon, commandId)) Events().push_back(e);
}

bool HasPendingInput() { return !Events().empty(); }

// Takes exactly one event. An empty result can mean that the event was handled without a message,
// so callers use HasPendingInput to learn whether more is waiting.
std::optional<MSG> TakeNextInputMessage() {
  if (Events().empty()) return std::nullopt;
  Event e = Events().front();
  // Removed before it is handled, because handlers may run their own message loop and would
  // otherwise take the same event again.
  Events().pop_front();
  switch (e.kind) {
    case Event::Kind::Move:
    case Event::Kind::Button:
      return CookPointer(e);
    case Event::Kind::Key:
      return CookKey(e);
    case Event::Kind::Close:
      if (Find(e.target)) PostMessageA(e.target, WM_SYSCOMMAND, SC_CLOSE, 0);
      return std::nullopt;
    case Event::Kind::ShowState: {
      Window* w = Find(e.target);
      if (!w) return std::nullopt;
      // A request for a state the window already has leaves command at 0 and posts nothing. Normal
      // on a minimised or maximised window becomes SC_RESTORE.
      WPARAM command = 0;
      if (e.state == host::ShowState::Minimized && !(w->style & WS_MINIMIZE)) command = SC_MINIMIZE;
      if (e.state == host::ShowState::Normal && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) command = SC_RESTORE;
      if (e.state == host::ShowState::Maximized && !(w->style & WS_MAXIMIZE)) command = SC_MAXIMIZE;
      if (command) PostMessageA(e.target, WM_SYSCOMMAND, command, 0);
      return std::nullopt;
    }
    case Event::Kind::Activation:
      // Only a gain of activation acts here. A report about the window that is already active is
      // ignored.
      if (e.down && Find(e.target) && TheDesktop().active != e.target) Activate(e.target, WA_ACTIVE);
      return std::nullopt;
    case Event::Kind::Placed:
      PlacedByDesktop(e.target, e.rect);
      return std::nullopt;
    case Event::Kind::IconPress: {
      // The window reads the pointer for a menu at the press.
      if (!Find(e.icon.hwnd)) return std::nullopt;
      // Stored first so that a handler calling GetCursorPos gets the place of the press.
      TheDesktop().cursorPos = e.screen;
      MSG msg;
      msg.hwnd = e.icon.hwnd;
      msg.message = e.icon.callbackMessage;
      // The window gets the icon's id in wParam and the mouse message in lParam.
      msg.wParam = e.icon.id;
      msg.lParam = static_cast<LPARAM>(e.virtualKey);
      msg.time = e.time;
      msg.pt = e.screen;
      return msg;
    }
    case Event::Kind::IconMenuChoice:
      // The window's own right press, its menu answered with the choice: the
      // command arrives as that menu would give it.
      if (Find(e.icon.hwnd) && e.icon.callbackMessage)
        menu::AnswerUnshown(e.virtualKey,
                            [&] { Send(e.icon.hwnd, e.icon.callbackMessage, e.icon.id, WM_RBUTTONDOWN); });
      return std::nullopt;
  }
  return std::nullopt;
}

// Takes one event without hit testing or sending mouse messages. It bypasses CookPointer and
// CookKey, so it has to update the cursor position and key table itself.
std::optional<RawPointerEvent> TakeRawEvent() {
  if (Events().empty()) return std::nullopt;
  Event e = Events().front();
  Events().pop_front();
  RawPointerEvent raw;
  raw.screen = e.screen;
  switch (e.kind) {
    case Event::Kind::Move:
      TheDesktop().cursorPos = e.screen;
      raw.kind = RawPointerEvent::Kind::Move;
      break;
    case Event::Kind::Button:
      TheDesktop().cursorPos = e.screen;
      SetKey(ButtonKey(e.button), e.down);
      raw.kind = e.down ? RawPointerEvent::Kind::ButtonDown : RawPointerEvent::Kind::ButtonUp;
      raw.virtualKey = ButtonKey(e.button);
      break;
    case Event::Kind::Key:
      SetKey(e.virtualKey, e.down);
      // A key release still updates the key table but is reported as Other, so the move loop sees
      // only presses as keys.
      raw.kind = e.down ? RawPointerEvent::Kind::Key : RawPointerEvent::Kind::Other;
      raw.virtualKey = e.virtualKey;
      break;
    case Event::Kind::Placed:
      // The window manager's word on where the moving window is.
      PlacedByDesktop(e.target, e.rect);
      raw.kind = RawPointerEvent::Kind::Other;
      break;
    default:
      // Desktop requests wait until the move ends.
      Events().push_front(e);
      return std::nullopt;
  }
  return raw;
}

}  // namespace user::input

// Geometry only: the hit test messages belong to input routing, not to this
// query (a hit test can start a move loop in the system's windows).
HWND WindowFromPoint(POINT point) {
  using namespace user;
  // The first window that contains the point wins, so topLevels has to run from front to back.
  for (HWND top : TheDesktop().topLevels) {
    Window* w = Find(top);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
    if (point.x < w->rect.left || point.x >= w->rect.right || point.y < w->rect.top || point.y >= w->rect.bottom)
      continue;
    // The shape is tested relative to the window's corner. A point outside it falls through to the
    // windows behind.
    if (w->shape && !w->shape->Contains(point.x - w->rect.left, point.y - w->rect.top)) continue;
    return input::Deepest(top, point);
  }
  return nullptr;
}

// Takes a point in the parent's client coordinates and looks at direct children only, hidden and
// disabled ones included. A point outside the client area gives null, and one over no child gives
// the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  using namespace user;
  Window* w = Find(parent);
  if (!w) return nullptr;
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND child : w->children) {
    Window* c = Find(child);
    if (c && point.x >= c->rect.left && point.x < c->rect.right && point.y >= c->rect.top && point.y < c->rect.bottom)
      return child;
  }
  return parent;
}
