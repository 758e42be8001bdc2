/*
 * Builds a popup menu from a fixed table, greys it by one status query to the page, and sends the
 * chosen command back to the same target. The command ids double as menu ids, so no mapping is
 * needed between them.
 */
#include "browser/engine/browser_control/page_menu.h"

#include <docobj.h>
#include <mshtmcid.h>

#include <array>

#include "browser/engine/browser_control/platform_ids.h"

namespace browser::control {
namespace {

struct Item {
  UINT command;  // 0: a separator
  const char* text;
};
constexpr std::array<Item, 5> kItems{{{IDM_CUT, "剪切"}, {IDM_COPY, "复制"}, {IDM_PASTE, "粘贴"}, {0, ""},
                                      {IDM_SELECTALL, "全选"}}};

}  // namespace

HMENU NewPageMenu(IOleCommandTarget* commands) {
  // Zeroed, so an item the query leaves unanswered shows as greyed. Separators take no slot: five
  // items fill four entries.
  std::array<OLECMD, kItems.size()> status{};
  ULONG count = 0;
  for (const Item& item : kItems)
    if (item.command) status[count++] = {item.command, 0};
  commands->QueryStatus(&kCgidMshtml, count, status.data(), nullptr);

  HMENU menu = ::CreatePopupMenu();
  if (!menu) return nullptr;
  // Advances only on commands, keeping step with the order in which the query was filled.
  std::size_t next = 0;
  for (const Item& item : kItems) {
    if (!item.command) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    bool enabled = status[next++].cmdf & OLECMDF_ENABLED;
    ::AppendMenuA(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), item.command, item.text);
  }
  return menu;
}

void ShowPageMenu(HWND owner, POINT at, IOleCommandTarget* commands) {
  if (!commands) return;
  HMENU menu = NewPageMenu(commands);
  if (!menu) return;
  // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means nothing was chosen.
  UINT chosen = static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr));
  ::DestroyMenu(menu);
  if (chosen) commands->Exec(&kCgidMshtml, chosen, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
}

}  // namespace browser::control
