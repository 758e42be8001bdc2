#include "platform/resources/resources.h"

#include <map>
#include <new>

#include "platform/gdi/image_files.h"
#include "platform/gdi/internal.h"
#include "platform/resources/embedded.h"
#include "platform/user/user.h"

namespace resources {
namespace {

EmbeddedKind EmbeddedKindOf(Kind kind) {
  switch (kind) {
    case Kind::Bitmap: return EmbeddedKind::Bitmap;
    case Kind::Icon: return EmbeddedKind::Icon;
    default: return EmbeddedKind::Cursor;
  }
}

// A system cursor drawn from a picture: '#' black, '.' white, ' ' clear.
HCURSOR MakeCursor(const char* const* rows, int count, POINT hotspot) {
  constexpr int kSize = 32;
  gdi::Surface andMask(kSize, kSize * 2);  // mask over colour, as a monochrome cursor stores it
  andMask.Fill(0xFFFFFF);
  for (int y = 0; y < count; ++y)
    for (int x = 0; rows[y][x]; ++x) {
      char c = rows[y][x];
      if (c == ' ') continue;
      andMask.SetPixel(x, y, 0);                                        // opaque
      andMask.SetPixel(x, y + kSize, c == '.' ? 0xFFFFFF : 0);  // XOR: white or black
    }
  HBITMAP mask = gdi::CreateBitmapFromSurface(std::move(andMask), 1);
  ICONINFO info{FALSE, static_cast<DWORD>(hotspot.x), static_cast<DWORD>(hotspot.y), mask, nullptr};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  return cursor;
}

HCURSOR SystemCursor(UINT id) {
  static std::map<UINT, HCURSOR> cursors;
  if (auto it = cursors.find(id); it != cursors.end()) return it->second;
  static const char* const kArrow[] = {
      "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#",
      "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##"};
  HCURSOR cursor = MakeCursor(kArrow, static_cast<int>(std::size(kArrow)), {0, 0});
  cursors[id] = cursor;
  return cursor;
}

}  // namespace

std::span<const unsigned char> FileOf(Kind kind, UINT id) {
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (f.kind == EmbeddedKindOf(kind) && f.id == id) return {f.begin, f.end};
  return {};
}

}  // namespace resources

HMODULE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x400000)); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandleA(nullptr); }

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  auto file = resources::FileOf(resources::Kind::Bitmap, ResourceIdOf(name));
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
  if (icon) shared[id] = icon;
  return icon;
} catch (const std::bad_alloc&) {
  return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) try {
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  UINT id = ResourceIdOf(name);
  if (!instance && id >= 32512) return resources::SystemCursor(id);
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
  if (flags & LR_SHARED) {
    if (type == IMAGE_ICON) return LoadIconA(instance, name);
    if (type == IMAGE_CURSOR) return LoadCursorA(instance, name);
  }
  UINT id = ResourceIdOf(name);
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
      return file.empty() ? nullptr : gdi::LoadIconFile(file, cx, cy, false);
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
