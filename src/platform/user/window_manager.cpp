// Window objects: classes, creation, destruction, lookup and the window's
// long values.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "platform/base/handle_table.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/builtin_classes.h"
#include "platform/user/creation_hook.h"
#include "platform/user/window.h"

namespace user {
namespace {

// Windows are owned here and named elsewhere by handle. A pointer from Find is good only until the
// next call that may run a window procedure, so such calls are followed by a fresh lookup.
platform::HandleTable<Window>& Windows() {
  static platform::HandleTable<Window> table(1);
  return table;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 0x7F can be.
std::string Lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Each record sits behind its own pointer, so its address holds while other classes are added; a
// window's `windowClass` points straight at it.
std::map<std::string, std::unique_ptr<WindowClass>>& Classes() {
  static std::map<std::string, std::unique_ptr<WindowClass>> classes;
  return classes;
}

// Numbered and named classes share one map: id 32770 becomes "#32770", "Edit" becomes "edit". The
// number test comes first because such a pointer holds no readable text.
std::string ClassKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(ResourceIdOf(name));
  return Lowered(name);
}

const WindowClass* FindClass(LPCSTR name) {
  RegisterBuiltinClasses();
  auto it = Classes().find(ClassKey(name));
  return it == Classes().end() ? nullptr : it->second.get();
}

// One slot, not a queue: setting a hook replaces a waiting one, and the next CreateWindowExA that
// gets as far as a handle takes it.
CreationHook& PendingHook() {
  static CreationHook hook;
  return hook;
}

// Chooses the list as CreateWindowExA does, by parent or desktop, and needs the window still
// alive, so it runs before the handle is removed.
void Unlink(Window& w) {
  Desktop& d = TheDesktop();
  auto drop = [&](std::vector<HWND>& list) { list.erase(std::remove(list.begin(), list.end(), w.handle), list.end()); };
  if (Window* parent = Find(w.parent))
    drop(parent->children);
  else
    drop(d.topLevels);
}

}  // namespace

Desktop& TheDesktop() {
  static Desktop desktop;
  return desktop;
}

Window* Find(HWND hwnd) { return Windows().Find(hwnd); }

// Decided by style alone, so a popup that has an owner is still top-level.
bool IsTopLevel(const Window& w) { return (w.style & WS_CHILD) == 0; }

// Climbs parent links until a window without WS_CHILD; gives null for null, or when a parent on
// the way is gone.
Window* TopLevelOf(Window* w) {
  while (w && !IsTopLevel(*w)) w = Find(w->parent);
  return w;
}

std::size_t LiveWindowCount() { return Windows().LiveCount(); }

void SetCreationHook(CreationHook hook) { PendingHook() = std::move(hook); }

void RegisterClassInternal(const WindowClass& wc) {
  Classes()[Lowered(wc.name)] = std::make_unique<WindowClass>(wc);
}

}  // namespace user

using user::Find;
using user::Window;

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  user::RegisterBuiltinClasses();
  user::WindowClass cls;
  cls.name = wc->lpszClassName;
  cls.proc = wc->lpfnWndProc;
  cls.style = wc->style;
  cls.windowExtra = wc->cbWndExtra;
  cls.cursor = wc->hCursor;
  cls.background = wc->hbrBackground;
  user::RegisterClassInternal(cls);
  return 0xC000;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  const user::WindowClass* cls = user::FindClass(className);
  if (!cls || !wc) return FALSE;
  *wc = {};
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbWndExtra = cls->windowExtra;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  // This points into the class record itself, so the caller must not free it or write to it.
  wc->lpszClassName = cls->name.c_str();
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // Leaves room for the terminator: "Button" with a size of 5 copies min(6, 4) = 4 characters,
  // stores "Butt" and returns 4.
  int n = std::min<int>(static_cast<int>(w->windowClass->name.size()), size - 1);
  std::memcpy(buffer, w->windowClass->name.data(), static_cast<std::size_t>(n));
  buffer[n] = 0;
  return n;
}

// Builds the window, gives it a handle, links it in, then sends WM_NCCREATE, WM_CREATE, WM_SIZE
// and WM_MOVE before showing it. Handlers may destroy the window at any of these steps, so the
// handle is looked up again between them.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  const user::WindowClass* cls = user::FindClass(className);
  if (!cls) return nullptr;
  if ((style & WS_CHILD) && !Find(parent)) return nullptr;

  auto object = std::make_unique<Window>();
  Window* w = object.get();
  w->windowClass = cls;
  w->proc = cls->proc;
  // Visibility is held back: the window stays hidden through its creation messages, and ShowWindow
  // turns it on at the end. The style in CREATESTRUCTA therefore lacks WS_VISIBLE too.
  bool visible = (style & WS_VISIBLE) != 0;
  style &= ~WS_VISIBLE;
  // Overlapped windows always get a caption and clip their siblings.
  if ((style & (WS_CHILD | WS_POPUP)) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  w->style = style;
  w->exStyle = exStyle;
  // Extra bytes are kept in 8-byte slots, rounded up, with four to spare: 12 bytes give (12 + 7) /
  // 8 + 4 = 6 slots.
  w->extra.assign(static_cast<std::size_t>((cls->windowExtra + 7) / 8 + 4), 0);
  if (windowName) w->text = windowName;
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<UINT_PTR>(menuOrId);
  } else if (Window* ownerWindow = user::TopLevelOf(Find(parent))) {
    // The owner is the top-level window above the given one, so passing a button makes the
    // button's frame the owner.
    w->owner = ownerWindow->handle;
  }
  w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->normalRect = w->rect;
  // A top-level window whose surface cannot be had is not made.
  std::unique_ptr<gdi::Surface> surface;
  if (user::IsTopLevel(*w)) {
    try {
      surface = std::make_unique<gdi::Surface>(width, height);
    } catch (const std::bad_alloc&) {
      // Nothing is registered or linked yet, so leaving here only frees `object`.
      return nullptr;
    }
  }
  // Only ownership moves into the table; `w` still points at the same window.
  HWND hwnd = user::Windows().Add<HWND>(std::move(object));
  w->handle = hwnd;

  user::Desktop& desktop = user::TheDesktop();
  if (w->parent)
    Find(w->parent)->children.push_back(hwnd);  // new children go to the bottom
  else
    desktop.topLevels.insert(desktop.topLevels.begin(), hwnd);
  // The host hears of the window only once it has its handle, its place in the list and its
  // surface.
  if (surface) {
    w->surface = std::move(surface);
    host::CurrentHost().WindowCreated(hwnd);
  }

  // The hook is taken out and the slot cleared before the call, so windows created inside the hook
  // do not run it again. It runs ahead of the first message.
  if (user::CreationHook hook = std::move(user::PendingHook())) {
    user::PendingHook() = nullptr;
    hook(hwnd);
  }

  CREATESTRUCTA cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // A zero answer to WM_NCCREATE refuses the window, whereas WM_CREATE below refuses with -1.
  if (!user::Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Find(hwnd)) return nullptr;
  // Done between the two messages, so that WM_CREATE handlers find the frame already worked out.
  user::RecalculateFrame(*w);
  if (user::Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = Find(hwnd))) return nullptr;
  w->created = true;
  RECT client = w->client;
  // Width goes in the low word and height in the high one, each cut to 16 bits: 640 by 480 is sent
  // as 480 * 65536 + 640.
  user::Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right - client.left),
                                                       static_cast<WORD>(client.bottom - client.top)));
  if (!Find(hwnd)) return nullptr;
  user::Send(hwnd, WM_MOVE, 0, 0);
  if (visible && Find(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return Find(hwnd) ? hwnd : nullptr;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  // A window is not its own child, and the walk stops at the first top-level window, so being
  // owned does not count.
  while (w && !user::IsTopLevel(*w)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  // An overlapped window answers null even when it has an owner; only popups report theirs.
  return (w->style & WS_CHILD) ? w->parent : ((w->style & WS_POPUP) ? w->owner : nullptr);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return user::TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      HWND root = user::TopLevelOf(w)->handle;
      // Follows owners to the end: from a dialog owned by a dialog owned by the main window, the
      // answer is the main window.
      for (HWND owner = GetWindow(root, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) root = owner;
      return root;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // The list order is the stacking order, topmost first. For [a, b, c], asked about b, next is c
  // and previous is a; next of c is null.
  const std::vector<HWND>& siblings = w->parent ? Find(w->parent)->children : user::TheDesktop().topLevels;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it + 1) < siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it > siblings.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
  }
}

// Looks at direct children only, and the topmost wins when ids repeat. Ids are compared as int, so
// a control created with -1 is found by -1.
HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children)
    if (Window* c = Find(child); c && static_cast<int>(c->id) == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA: return w->userData;
    case GWLP_HINSTANCE: return 0;
    default:
      // The index is a byte offset: 8 reads slot 1. Offsets past the last slot, and negative
      // indexes not listed above, read as 0.
      if (index >= 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) return w->extra[static_cast<std::size_t>(index / 8)];
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Read before the write, since the old value is the result. A result of 0 may mean a stored zero
  // or a missing window.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      // Visibility and the frame follow style writes only through the calls
      // that show windows and recalculate frames, as on the platform.
      DWORD keep = w->style & WS_VISIBLE;
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default:
      if (index >= 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) w->extra[static_cast<std::size_t>(index / 8)] = value;
      break;
  }
  return old;
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  // Styles are bit sets, so they widen without sign: 0x80000000 stays that value. Other values
  // keep their sign, so -1 stays -1.
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, index == GWL_STYLE || index == GWL_EXSTYLE
                                                              ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                              : value));
}

namespace user {

// Owned windows go first, then the window and its children; WM_DESTROY runs
// parent first, WM_NCDESTROY child first, as on the platform.
void DestroyTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  // Set before any message goes out, so a handler that calls DestroyWindow on this window gets
  // TRUE at once instead of starting over.
  w->destroying = true;
  Desktop& d = TheDesktop();
  Send(hwnd, WM_DESTROY, 0, 0);
  if ((w = Find(hwnd)) == nullptr) return;
  // Walks a copy, because each child's Unlink erases it from the parent's own list.
  std::vector<HWND> children = w->children;
  for (HWND child : children) DestroyTree(child);
  if ((w = Find(hwnd)) == nullptr) return;
  if (d.focus == hwnd) d.focus = nullptr;
  if (d.capture == hwnd) d.capture = nullptr;
  if (d.mouseWindow == hwnd) d.mouseWindow = nullptr;
  if (d.lastClickWindow == hwnd) d.lastClickWindow = nullptr;
  Send(hwnd, WM_NCDESTROY, 0, 0);
  if ((w = Find(hwnd)) == nullptr) return;
  // Unlinking waits until the last message is handled, so handlers can still find the window among
  // its siblings. Remove comes last because the lines before it still read `w`.
  Unlink(*w);
  if (w->nativeChild) host::CurrentHost().RemoveNativeChild(w->nativeChild);
  if (IsTopLevel(*w)) host::CurrentHost().WindowDestroyed(hwnd);
  Windows().Remove(hwnd);
}

}  // namespace user

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  user::Desktop& d = user::TheDesktop();
  // Owned windows go before their owner.
  if (user::IsTopLevel(*w)) {
    // Handles are gathered first because destroying a window changes `topLevels`. Each goes
    // through DestroyWindow, so windows it owns in turn go before it.
    std::vector<HWND> owned;
    for (HWND top : d.topLevels)
      if (Window* t = Find(top); t && t->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);
    if (!(w = Find(hwnd))) return TRUE;
  }
  // Noted before hiding and destroying, whose handlers may change both.
  bool wasActive = d.active == hwnd;
  bool hadFocus = d.focus && (d.focus == hwnd || IsChild(hwnd, d.focus));
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = Find(hwnd))) return TRUE;
  // Copied now, as `w` must not be used once DestroyTree has run.
  HWND owner = w->owner;
  HWND parent = w->parent;
  user::DestroyTree(hwnd);
  if (hadFocus && d.focus == nullptr && parent && Find(parent)) {
    // The focus stays with nobody when a focused child goes, as on the platform.
  }
  // DestroyTree clears focus, capture and mouse references but not `active`, which is settled
  // here. The owner takes over only if it still exists and is visible.
  if (wasActive || d.active == hwnd) {
    d.active = nullptr;
    if (Window* o = Find(owner); o && (o->style & WS_VISIBLE)) user::Activate(owner, WA_ACTIVE);
  }
  return TRUE;
}
