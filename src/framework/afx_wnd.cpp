/*
 * Ties C++ window objects to window handles and routes messages to them. AfxWndProc looks the
 * handle up in the permanent map, records the message on a stack and calls WindowProc; OnWndMsg
 * then tries the child control concerned and the message tables, and what nobody takes goes to the
 * procedure the window had before. Creating or subclassing a window enters its object in the
 * permanent map, and WM_NCDESTROY takes it out again. The maps and the stack are shared by all
 * windows and have no lock.
 */
#include "framework/afx_wnd.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/user/creation_hook.h"

const CRuntimeClass CWnd::classCWnd{"CWnd", &CObject::classCObject};

namespace {

std::map<HWND, CWnd*>& Permanent() {
  static std::map<HWND, CWnd*> map;
  return map;
}

// Owns the wrappers that FromHandle makes; they live until DeleteTempMap, or until SubclassDlgItem
// takes over their control.
std::map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  static std::map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

// The message each nested WindowProc is handling, for Default().
struct CurrentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// A stack, because handling one message can send another: the inner one is on top until it
// returns, then Default() sees the outer one again.
std::vector<CurrentMessage>& MessageStack() {
  static std::vector<CurrentMessage> stack;
  return stack;
}

// A null child, which is a control without a permanent object, gives handled false and result 0.
LRESULT ReflectedResult(CWnd* child, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  LRESULT result = 0;
  *handled = child && child->OnChildNotify(message, wParam, lParam, &result);
  return result;
}

}  // namespace

const MessageMap& CWnd::ThisMessageMap() {
  static const MessageMap map{&CCmdTarget::ThisMessageMap(), {}};
  return map;
}

// Destroys the window only when this object is its permanent owner; a temporary wrapper leaves it
// alone. The derived parts are gone by now, so messages sent during the destruction, and
// PostNcDestroy, reach CWnd's own versions and not an override.
CWnd::~CWnd() {
  if (m_hWnd && !temporary_ && Permanent().count(m_hWnd) && Permanent()[m_hWnd] == this) {
    ::DestroyWindow(m_hWnd);
    Detach();
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  // Indexing makes an empty slot for a new handle, filled below, so later calls return the same
  // wrapper.
  auto& slot = Temporary()[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hwnd;
    slot->temporary_ = true;
  }
  return slot.get();
}

void CWnd::DeleteTempMap() {
  for (auto& [h, w] : Temporary()) w->m_hWnd = nullptr;
  Temporary().clear();
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd) return FALSE;
  m_hWnd = hwnd;
  Permanent()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    // Attach overwrites an entry without asking, so the handle may belong to another object by
    // now; that entry must stay.
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  // The hook gets the handle while CreateWindowExA is still running, so the object can receive
  // messages sent during creation. Attach comes before the swap of the procedure because
  // AfxWndProc finds its object through the map.
  user::SetCreationHook([this](HWND hwnd) {
    Attach(hwnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  });
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, param);
  user::SetCreationHook(nullptr);
  return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  // Runs with m_hWnd valid but the old procedure still in place, so messages sent from an override
  // do not reach this object's WindowProc yet.
  PreSubclassWindow();
  m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  if (!control) return FALSE;
  // FromHandle may have wrapped this control earlier. The wrapper dies here without destroying the
  // window, and pointers kept to it are no longer valid.
  Temporary().erase(control);
  return SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // WM_COMMAND ends here either way: Message entries are not searched for it, and FALSE sends it
  // on to the default procedure.
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return TRUE;
    return FALSE;
  }
  // Notifications that the framework hands back to the control they concern.
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    bool handled = false;
    if (item) *result = ReflectedResult(FromHandlePermanent(item->hwndItem), message, wParam, lParam, &handled);
    if (handled) return TRUE;
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    bool handled = false;
    *result = ReflectedResult(FromHandlePermanent(reinterpret_cast<HWND>(lParam)), message, wParam, lParam, &handled);
    if (handled) return TRUE;
  }
  // Goes from the most derived table towards the base. A handler that returns false lets the
  // search continue, so a later entry can still take the message.
  for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (e.kind != MessageEntry::Kind::Message || e.message != message) continue;
      if (e.handler(*this, wParam, lParam, *result)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  WORD code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    bool handled = false;
    LRESULT r = ReflectedResult(FromHandlePermanent(control), WM_COMMAND, wParam, lParam, &handled);
    if (handled && r) return TRUE;  // the control kept the notification
  }
  return OnCmdMsg(id, code, wParam, lParam);
}

// A control's notification, reflected back to it by its parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // WM_DRAWITEM matches no entry here; a control that draws itself has to take it in an override.
  for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      bool matches = (message == WM_COMMAND && e.kind == MessageEntry::Kind::ReflectedCommand && e.code == HIWORD(wParam)) ||
                     (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC &&
                      e.kind == MessageEntry::Kind::ReflectedCtlColor);
      if (!matches) continue;
      LRESULT r = 0;
      WPARAM w = wParam;
      LPARAM l = lParam;
      if (e.kind == MessageEntry::Kind::ReflectedCtlColor) {
        w = reinterpret_cast<WPARAM>(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        // The handler gets the kind of control as a small number: WM_CTLCOLORSTATIC (0x138) less
        // WM_CTLCOLORMSGBOX (0x132) is 6, which is CTLCOLOR_STATIC.
        l = static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX);
      }
      if (e.handler(*this, w, l, r)) {
        if (result) *result = r;
        return TRUE;
      }
    }
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Outside any message there is nothing to pass on. Otherwise the parameters are those that
  // arrived, whatever the handler did with its own copies.
  if (MessageStack().empty()) return 0;
  CurrentMessage m = MessageStack().back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  // Climbs from the message's window to stop, which still gets its turn before the break. Windows
  // without a permanent object are passed over, and a message with no window gives FALSE.
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    if (CWnd* w = FromHandlePermanent(hwnd); w && w->PreTranslateMessage(msg)) return TRUE;
    if (hwnd == stop) break;
  }
  return FALSE;
}

void CWnd::ClientToScreen(RECT* r) const {
  // The two corners are converted one by one: with the client origin at screen (100, 50), {0, 0,
  // 20, 10} becomes {100, 50, 120, 60}.
  POINT a{r->left, r->top};
  POINT b{r->right, r->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *r = {a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(RECT* r) const {
  POINT a{r->left, r->top};
  POINT b{r->right, r->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *r = {a.x, a.y, b.x, b.y};
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  DWORD style = GetStyle();
  // Removal comes first, so a bit in both masks ends up set: style 5, remove 4, add 2 gives 3.
  // With no change the flags are not applied either.
  DWORD next = (style & ~remove) | add;
  if (style == next) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  // One character more than the length, for the terminator that the API writes; the resize cuts it
  // off again.
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  ::GetWindowTextA(m_hWnd, buffer.data(), n + 1);
  buffer.resize(static_cast<std::size_t>(n));
  text = CString(buffer);
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  MessageStack().push_back({message, wParam, lParam});
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  MessageStack().pop_back();
  // The handle is looked up afresh because a handler may have detached or deleted the object.
  // Nothing may touch it after PostNcDestroy, which is allowed to delete it.
  if (message == WM_NCDESTROY) {
    // The window is gone: detach, then let the object finish itself (views
    // delete themselves here).
    if (CWnd* still = CWnd::FromHandlePermanent(hwnd)) {
      still->Detach();
      still->m_pfnSuper = nullptr;
      still->PostNcDestroy();
    }
  }
  return result;
}

LPCSTR AfxWndClassName() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    // Without CS_DBLCLKS the windows would get no double-click messages. The class procedure is
    // the plain default; CreateEx puts AfxWndProc in front of it.
    wc.style = CS_DBLCLKS;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = "AfxWnd";
    ::RegisterClassA(&wc);
    registered = true;
  }
  return "AfxWnd";
}

LPCSTR AfxViewClassName() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    // The two redraw styles invalidate the whole client area whenever its width or height changes.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = "AfxFrameOrView";
    ::RegisterClassA(&wc);
    registered = true;
  }
  return "AfxFrameOrView";
}
