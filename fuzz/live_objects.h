// Every fuzz input must give back all it made: the live counts of GDI
// objects, icons and global blocks are taken before and compared after.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"

namespace fuzz {

struct LiveObjects {
  std::size_t gdi = gdi::LiveGdiObjects();
  std::size_t icons = gdi::LiveIcons();
  std::size_t globals = kernel::LiveGlobalBlocks();

  void ExpectUnchanged(const char* where) const {
    LiveObjects now;
    if (now.gdi == gdi && now.icons == icons && now.globals == globals) return;
    std::fprintf(stderr, "%s: live objects changed: GDI %zu -> %zu, icons %zu -> %zu, global blocks %zu -> %zu\n", where,
                 gdi, now.gdi, icons, now.icons, globals, now.globals);
    std::abort();
  }
};

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace fuzz
