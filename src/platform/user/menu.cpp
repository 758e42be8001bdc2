// Menus are lists of items behind a handle; the host shows them.
#include "platform/user/menu.h"

#include <algorithm>
#include <optional>

#include "platform/base/handle_table.h"
#include "platform/host/host.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/window.h"

namespace {

// A flat list in append order. A submenu is not nested here: its item holds only the handle, and
// the submenu has its own table entry.
struct Menu {
  struct Item {
    UINT flags = 0;
    // The command id or, with MF_POPUP, the submenu's HMENU.
    UINT_PTR id = 0;
    std::string text;
  };
  std::vector<Item> items;
};

platform::HandleTable<Menu>& Menus() {
  static platform::HandleTable<Menu> table(6);
  return table;
}

std::vector<host::MenuItem> ItemsOf(const Menu& menu) {
  std::vector<host::MenuItem> items;
  for (const Menu::Item& i : menu.items) {
    host::MenuItem item;
    item.separator = (i.flags & MF_SEPARATOR) != 0;
    item.grayed = (i.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // Id 0 means "nothing chosen" throughout, so a separator can never be reported as a choice.
    item.id = item.separator ? 0 : static_cast<UINT>(i.id);
    item.text = i.text;
    items.push_back(item);
  }
  return items;
}

bool& Open() {
  static bool open = false;
  return open;
}

// Armed by AnswerUnshown while its request runs.
struct Unshown {
  UINT answer = 0;
  std::optional<std::vector<host::MenuItem>> items;  // the first menu's
};
// Non-null only while AnswerUnshown runs; Track checks it to decide between answering and showing.
Unshown*& Answering() {
  static Unshown* answering = nullptr;
  return answering;
}

// Accepts the prepared answer only if the user could have clicked it. With item 5 enabled and item
// 6 grayed, answer 5 gives 5, while 6 or 7 gives 0.
UINT AnswerOf(const Unshown& unshown, const std::vector<host::MenuItem>& items) {
  bool offered = std::any_of(items.begin(), items.end(), [&](const host::MenuItem& i) {
    return !i.separator && !i.grayed && i.id != 0 && i.id == unshown.answer;
  });
  return offered ? unshown.answer : 0;
}

UINT Track(HMENU hmenu, UINT flags, int x, int y, HWND owner, const RECT* exclude) {
  Menu* menu = Menus().Find(hmenu);
  if (!menu || !IsWindow(owner)) return 0;
  if (!(flags & TPM_NONOTIFY)) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hmenu), 0);
    // The owner's handlers may have filled, changed or destroyed the menu, so the old pointer is
    // not reused and the items are copied only after this.
    if (!(menu = Menus().Find(hmenu))) return 0;
  }
  UINT chosen = 0;
  std::vector<host::MenuItem> items = ItemsOf(*menu);
  if (Unshown* unshown = Answering()) {
    // An engaged optional marks the first menu as taken, even when its list is empty. Later menus
    // leave `chosen` at 0.
    if (!unshown->items) {
      chosen = AnswerOf(*unshown, items);
      unshown->items = std::move(items);
    }
  } else {
    // The earlier value is put back rather than false, so closing a nested menu does not make
    // IsOpen deny the outer one.
    bool wasOpen = Open();
    Open() = true;
    chosen = host::CurrentHost().TrackPopupMenu(owner, items, {x, y}, flags, exclude);
    Open() = wasOpen;
  }
  // The owner may have been destroyed while the menu was up.
  if (!(flags & TPM_NONOTIFY) && IsWindow(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  return chosen;
}

}  // namespace

namespace user::menu {

bool IsOpen() { return Open(); }

std::vector<host::MenuItem> AnswerUnshown(UINT answer, const std::function<void()>& ask) {
  Unshown unshown{answer, std::nullopt};
  // Restoring the outer request lets calls nest; `unshown` lives on this stack frame and must not
  // stay reachable after the return.
  Unshown* outer = Answering();
  Answering() = &unshown;
  ask();
  Answering() = outer;
  return unshown.items.value_or(std::vector<host::MenuItem>{});
}

}  // namespace user::menu

HMENU CreatePopupMenu() { return Menus().Add<HMENU>(std::make_unique<Menu>()); }
HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL AppendMenuA(HMENU hmenu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  Menu* menu = Menus().Find(hmenu);
  if (!menu) return FALSE;
  // Null text and a separator's text are stored as an empty string, because std::string cannot be
  // built from null.
  menu->items.push_back({flags, idOrSubmenu, (text && !(flags & MF_SEPARATOR)) ? text : ""});
  return TRUE;
}

BOOL DestroyMenu(HMENU hmenu) {
  // The entry leaves the table before its submenus are followed, so a menu reached twice is simply
  // not found the second time.
  std::unique_ptr<Menu> menu = Menus().Remove(hmenu);
  if (!menu) return FALSE;
  for (const Menu::Item& i : menu->items)
    if (i.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(i.id));
  return TRUE;
}

HMENU GetSubMenu(HMENU hmenu, int position) {
  Menu* menu = Menus().Find(hmenu);
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return nullptr;
  const Menu::Item& item = menu->items[static_cast<std::size_t>(position)];
  return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

int GetMenuItemCount(HMENU hmenu) {
  Menu* menu = Menus().Find(hmenu);
  // -1 tells an unknown handle from an empty menu, which gives 0.
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

// Without TPM_RETURNCMD the choice arrives as WM_COMMAND to the owner, posted.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT* rect) {
  // Track gets the flags without TPM_RETURNCMD in both cases; the flag only settles how the choice
  // travels back.
  UINT chosen = Track(menu, flags & ~TPM_RETURNCMD, x, y, owner, rect);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params) {
  return TrackPopupMenu(menu, flags, x, y, 0, owner, params ? &params->rcExclude : nullptr);
}

std::size_t LiveMenuCount() { return Menus().LiveCount(); }
