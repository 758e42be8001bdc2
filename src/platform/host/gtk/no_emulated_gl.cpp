#include "platform/host/gtk/no_emulated_gl.h"

#include <EGL/egl.h>

#include <cstdlib>

#include "platform/host/gtk/render_node.h"

namespace host {
namespace {

// libglvnd's list of EGL drivers; empty, none is loaded.
constexpr char kEglDrivers[] = "__EGL_VENDOR_LIBRARY_FILENAMES";

}  // namespace

bool InitWithoutEmulatedGl(const std::function<bool()>& initGtk) {
  if (HasRenderNode()) return initGtk();
  bool gdk = !std::getenv("GDK_GL");
  bool egl = !std::getenv(kEglDrivers);
  if (egl) {
    // libglvnd reads its list once, at the first EGL call: the engine asks
    // later, and finds no display.
    setenv(kEglDrivers, "", 1);
    eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    unsetenv(kEglDrivers);
  }
  if (gdk) setenv("GDK_GL", "disable", 1);
  bool up = initGtk();
  if (gdk) unsetenv("GDK_GL");
  return up;
}

}  // namespace host
