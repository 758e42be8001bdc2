/*
 * Finds built-in resources by kind and numeric id and turns their raw bytes into bitmaps, icons
 * and cursors. The loaders accept only integer names, look the bytes up through FileOf and hand
 * them to the gdi decoders; a missing resource or a std::bad_alloc gives null. Icons and cursors
 * loaded as shared stay in per-id maps and come back as the same handle, while bitmaps and
 * unshared images are made anew for each call.
 */
#include "platform/resources/resources.h"

#include <map>
#include <new>

#include "platform/gdi/image_files.h"
#include "platform/gdi/surface_dc.h"
#include "platform/resources/bitmaps_ahead.h"
#include "platform/resources/embedded.h"
#include "platform/user/system_cursor.h"
#include "platform/user/user.h"

namespace resources {
namespace {

EmbeddedKind EmbeddedKindOf(Kind kind) {
  switch (kind) {
    case Kind::Bitmap: return EmbeddedKind::Bitmap;
    case Kind::Icon: return EmbeddedKind::Icon;
    // A kind added later without its own case would be looked up among the cursors.
    default: return EmbeddedKind::Cursor;
  }
}

}  // namespace

// Kind and id must both match, so a bitmap and an icon may use the same number. The first match
// wins.
std::span<const unsigned char> FileOf(Kind kind, UINT id) {
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (f.kind == EmbeddedKindOf(kind) && f.id == id) return {f.begin, f.end};
  return {};
}

}  // namespace resources

// The name is ignored. The handle must stay non-null, because LoadCursorA takes a null instance as
// a request for a system cursor.
HMODULE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x400000)); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandleA(nullptr); }

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  UINT id = ResourceIdOf(name);
  // A bitmap decoded ahead can be taken once; a later call for the same id gets null here and
  // decodes the file below.
  if (HBITMAP ahead = resources::TakeBitmapDecodedAhead(id)) return ahead;
  auto file = resources::FileOf(resources::Kind::Bitmap, id);
  return file.empty() ? nullptr : gdi::LoadBmpFile(file, false);
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Shared icons are loaded once at the system's icon size and never destroyed.
HICON LoadIconA(HINSTANCE, LPCSTR name) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  static std::map<UINT, HICON> shared;
  UINT id = ResourceIdOf(name);
  if (auto it = shared.find(id); it != shared.end()) return it->second;
  auto file = resources::FileOf(resources::Kind::Icon, id);
  if (file.empty()) return nullptr;
  HICON icon = gdi::LoadIconFile(file, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), false);
  gdi::KeepIconSource(icon, file);
  // Only a successful load is remembered, so a failed one is tried again on the next call.
  if (icon) shared[id] = icon;
  return icon;
} catch (const std::bad_alloc&) {
  return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  UINT id = ResourceIdOf(name);
  // With a null instance, 32512 (IDC_ARROW) goes to the system cursors, while 32511 is still
  // sought among the built-in files.
  if (!instance && id >= 32512) return user::SystemCursor(id);
  static std::map<UINT, HCURSOR> shared;
  if (auto it = shared.find(id); it != shared.end()) return it->second;
  auto file = resources::FileOf(resources::Kind::Cursor, id);
  if (file.empty()) return nullptr;
  HCURSOR cursor = gdi::LoadIconFile(file, 0, 0, true);
  if (cursor) shared[id] = cursor;
  return cursor;
} catch (const std::bad_alloc&) {
  return nullptr;
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  // Shared icons and cursors ignore cx and cy, since the maps are keyed by id alone. A shared
  // bitmap falls through and is loaded afresh.
  if (flags & LR_SHARED) {
    if (type == IMAGE_ICON) return LoadIconA(instance, name);
    if (type == IMAGE_CURSOR) return LoadCursorA(instance, name);
  }
  UINT id = ResourceIdOf(name);
  // Fills in only a zero dimension: an icon asked for at 0 by 16 gets the system width and keeps
  // height 16.
  if (flags & LR_DEFAULTSIZE) {
    if (!cx) cx = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON);
    if (!cy) cy = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CYCURSOR : SM_CYICON);
  }
  switch (type) {
    case IMAGE_BITMAP: {
      auto file = resources::FileOf(resources::Kind::Bitmap, id);
      return file.empty() ? nullptr : gdi::LoadBmpFile(file, (flags & LR_CREATEDIBSECTION) != 0);
    }
    case IMAGE_ICON: {
      auto file = resources::FileOf(resources::Kind::Icon, id);
      if (file.empty()) return nullptr;
      // A resource lives as long as the program: a desktop may ask for
      // another of its sizes.
      HICON icon = gdi::LoadIconFile(file, cx, cy, false);
      gdi::KeepIconSource(icon, file);
      return icon;
    }
    case IMAGE_CURSOR: {
      auto file = resources::FileOf(resources::Kind::Cursor, id);
      return file.empty() ? nullptr : gdi::LoadIconFile(file, cx, cy, true);
    }
    default:
      return nullptr;
  }
} catch (const std::bad_alloc&) {
  return nullptr;
}
