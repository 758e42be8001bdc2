// Without a GPU (no render node), GL is emulated on the processor (Mesa's
// llvmpipe): loading and setting it up costs tens of MiB and of ms. The
// launcher's own process draws with cairo and needs none of it; the engine's
// web processes need EGL, and find it as usual.
#pragma once

#include <functional>

namespace host {

// Runs `initGtk` with GDK's GL off, and leaves EGL in this process without a
// driver for good; neither where the machine has a render node or the user
// chose (GDK_GL, __EGL_VENDOR_LIBRARY_FILENAMES). Call while the process has
// one thread: the settings are in the environment only during the call, so
// what the process starts sees the user's own.
bool InitWithoutEmulatedGl(const std::function<bool()>& initGtk);

}  // namespace host
