/*
 * Turns a picture made of text rows into a cursor and keeps one handle per id, so asking again
 * returns the same one.
 */
#include "platform/user/system_cursor.h"

#include <iterator>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace user {
namespace {

// A system cursor drawn from a picture: '#' black, '.' white, ' ' clear.
HCURSOR MakeCursor(const char* const* rows, int count, POINT hotspot) {
  constexpr int kSize = 32;
  gdi::Surface andMask(kSize, kSize * 2);  // mask over colour, as a monochrome cursor stores it
  andMask.Fill(0xFFFFFF);
  // Rows may differ in length; each ends at its terminating zero, and pixels beyond it keep the
  // fill.
  for (int y = 0; y < count; ++y)
    for (int x = 0; rows[y][x]; ++x) {
      char c = rows[y][x];
      if (c == ' ') continue;
      andMask.SetPixel(x, y, 0);                                        // opaque
      // The colour half lies 32 rows below the mask half: picture row 5 sets rows 5 and 37.
      andMask.SetPixel(x, y + kSize, c == '.' ? 0xFFFFFF : 0);  // XOR: white or black
    }
  HBITMAP mask = gdi::CreateBitmapFromSurface(std::move(andMask), 1);
  ICONINFO info{FALSE, static_cast<DWORD>(hotspot.x), static_cast<DWORD>(hotspot.y), mask, nullptr};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  return cursor;
}

}  // namespace

HCURSOR SystemCursor(UINT id) {
  static std::map<UINT, HCURSOR> cursors;
  // Handles are shared between callers; destroying one would leave a dead handle in the map.
  if (auto it = cursors.find(id); it != cursors.end()) return it->second;
  static const char* const kArrow[] = {
      "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#",
      "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##"};
  // The hotspot is the arrow's tip, the first pixel of the first row.
  HCURSOR cursor = MakeCursor(kArrow, static_cast<int>(std::size(kArrow)), {0, 0});
  cursors[id] = cursor;
  return cursor;
}

}  // namespace user
