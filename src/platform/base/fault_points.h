// The places where the layer can be made to fail, so that the code above
// it can be tried on its failure paths: each place asks CallFails for every
// call. Only the tests arm a point (tests/support/fault_arming.h); the
// program never does, and then no call fails.
#pragma once

namespace fault {

enum class Point {
  PixelAllocation,      // a surface's pixels: std::bad_alloc
  GlobalAllocation,     // GlobalAlloc, GlobalReAlloc: NULL
  RegionAllocation,     // a region's rectangles: the region engine's allocation fails
  UrlCacheFind,         // FindFirst/FindNextUrlCacheEntryA: ERROR_ACCESS_DENIED
  ComInitialize,        // CoInitialize: E_FAIL
  ComCreateInstance,    // CoCreateInstance: REGDB_E_CLASSNOTREG
  ComPersistFile,       // a shell link's IPersistFile query: E_NOINTERFACE
};
inline constexpr int kPointCount = static_cast<int>(Point::ComPersistFile) + 1;  // the last point

// Counts a call at `point`; true when it is the call armed to fail.
bool CallFails(Point point);

// Calls left at each point until the armed one (0: none armed). What the
// arming writes; the layer's code asks CallFails instead.
int& CallsUntilFailure(Point point);

}  // namespace fault
