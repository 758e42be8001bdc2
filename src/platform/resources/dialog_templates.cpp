// The dialog templates, as the resource script gives them.
#include <map>

#include "platform/resources/resources.h"
#include "resource_table.h"

namespace resources {
namespace {

user::DialogTemplate FromTable(const resource_table::Dialog& d) {
  user::DialogTemplate t;
  t.exStyle = static_cast<DWORD>(d.exStyle);
  t.style = static_cast<DWORD>(d.style);
  t.x = d.x;
  t.y = d.y;
  t.cx = d.cx;
  t.cy = d.cy;
  t.title = d.title;
  t.pointSize = d.pointSize;
  t.weight = d.weight;
  t.italic = d.italic;
  t.charset = d.charset;
  t.typeface = d.typeface;
  // Items are appended in table order, and itemCount is the only bound on the read, so it must not
  // exceed the entries behind d.items.
  for (unsigned i = 0; i < d.itemCount; ++i) {
    const resource_table::DialogItem& from = d.items[i];
    user::DialogItemTemplate item;
    item.exStyle = static_cast<DWORD>(from.exStyle);
    item.style = static_cast<DWORD>(from.style);
    item.x = from.x;
    item.y = from.y;
    item.cx = from.cx;
    item.cy = from.cy;
    item.id = from.id;
    item.windowClass = from.windowClass;
    item.title = from.title;
    t.items.push_back(std::move(item));
  }
  return t;
}

}  // namespace

// Returns null for an unknown id. The pointer leads into a map that is never changed after it is
// built, so callers may keep it without owning it until static objects are destroyed at exit.
const user::DialogTemplate* DialogTemplateOf(UINT id) {
  // The first call converts the whole table; later calls only search it.
  static const std::map<UINT, user::DialogTemplate> templates = [] {
    std::map<UINT, user::DialogTemplate> all;
    // If two dialogs share an id, emplace keeps the earlier one.
    for (const resource_table::Dialog& d : resource_table::kDialogs) all.emplace(d.id, FromTable(d));
    return all;
  }();
  auto it = templates.find(id);
  return it == templates.end() ? nullptr : &it->second;
}

}  // namespace resources
