// The GTK host's process-wide part: the display, the screen and work area,
// time, waiting for events and the pointer grab of the move loop.
#include "platform/host/gtk/gtk_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "log/player_log.h"
#include "platform/host/gtk/gtk_host_impl.h"
#include "platform/host/gtk/no_emulated_gl.h"
#include "platform/host/gtk/start_trace.h"
#include "platform/host/layer_port.h"

#include <gdk/gdkx.h>

namespace host {
// The layer's pixels are GDK's application pixels: on a screen of scale n each
// one is n x n pixels of the device, and GDK converts places and input.
GtkHost::GtkHost(int* argc, char*** argv) : impl_(std::make_unique<Impl>()) {
  TraceStep("main");
  gdk_set_allowed_backends("x11");
  bool up = InitWithoutEmulatedGl([&] { return gtk_init_check(argc, argv) != FALSE; });
  if (!up) {
    const char* display = std::getenv("DISPLAY");
    SayToPlayerLog(std::string("cannot open the X display ") + (display ? display : "(unset)"));
    std::exit(1);
  }
  impl_->trace = Tracing();
  TraceStep("display open");
}

GtkHost::~GtkHost() {
  EndPointerGrab();
  impl_->icons.clear();
  for (auto& [child, entry] : impl_->natives) {
    if (GtkWidget* parent = gtk_widget_get_parent(entry.widget)) gtk_container_remove(GTK_CONTAINER(parent), entry.widget);
    g_object_unref(entry.widget);
  }
  impl_->natives.clear();
  for (auto& [hwnd, w] : impl_->windows) {
    if (w->image) cairo_surface_destroy(w->image);
    if (w->shapeAlpha) cairo_surface_destroy(w->shapeAlpha);
    gtk_widget_destroy(w->window);
  }
  impl_->windows.clear();
  if (impl_->cursor) g_object_unref(impl_->cursor);
}

SIZE GtkHost::ScreenSize() {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GdkScreen* screen = gdk_screen_get_default();
  SIZE size{gdk_screen_get_width(screen), gdk_screen_get_height(screen)};
  G_GNUC_END_IGNORE_DEPRECATIONS
  return size;
}

namespace {

// One CARDINAL list property of the root window; empty when it is absent.
std::vector<long> RootCardinals(const char* name) {
  std::vector<long> values;
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gboolean ok = gdk_property_get(gdk_get_default_root_window(), gdk_atom_intern(name, FALSE),
                                 gdk_atom_intern("CARDINAL", FALSE), 0, 1024, FALSE, &type, &format, &length, &data);
  G_GNUC_END_IGNORE_DEPRECATIONS
  // GDK hands 32-bit items over as longs.
  if (ok && data && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + length / static_cast<gint>(sizeof(long)));
  }
  g_free(data);
  return values;
}

}  // namespace

int ScreenScale() { return std::max(1, gdk_window_get_scale_factor(gdk_get_default_root_window())); }

// The window manager's work area for the current desktop (given in device
// pixels); without one, the whole primary monitor.
RECT GtkHost::WorkArea() {
  std::vector<long> area = RootCardinals("_NET_WORKAREA");
  std::vector<long> current = RootCardinals("_NET_CURRENT_DESKTOP");
  std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
  if (area.size() < 4 * (desktop + 1)) desktop = 0;
  if (area.size() >= 4 * (desktop + 1) && area[4 * desktop + 2] > 0 && area[4 * desktop + 3] > 0) {
    const long* a = &area[4 * desktop];
    long scale = ScreenScale();
    return {static_cast<LONG>(a[0] / scale), static_cast<LONG>(a[1] / scale), static_cast<LONG>((a[0] + a[2]) / scale),
            static_cast<LONG>((a[1] + a[3]) / scale)};
  }
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) {
    SIZE s = ScreenSize();
    return {0, 0, s.cx, s.cy};
  }
  GdkRectangle g;
  gdk_monitor_get_geometry(monitor, &g);
  return {g.x, g.y, g.x + g.width, g.y + g.height};
}

DWORD GtkHost::NowMs() { return static_cast<DWORD>(g_get_monotonic_time() / 1000); }

// Blocks in GTK's loop until something reached the layer: input from our
// windows, or a posted message or paint from a callback (a browser engine's
// events run inside this loop too). Every return follows at least one
// dispatch, so a caller that ignores what came cannot spin.
bool GtkHost::WaitForEvents() {
  if (impl_->delivered) {  // came during a nested loop (a message box, a menu)
    impl_->delivered = false;
    return true;
  }
  for (;;) {
    g_main_context_iteration(nullptr, TRUE);
    if (impl_->delivered || port::HasWork()) {
      impl_->delivered = false;
      return true;
    }
  }
}

// The move loop needs motion and the release anywhere on the screen.
void GtkHost::BeginPointerGrab(HWND hwnd) {
  EndPointerGrab();
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(w->window);
  if (!gdkWindow) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkGrabStatus status =
      gdk_seat_grab(seat, gdkWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr, nullptr);
  impl_->grabActive = status == GDK_GRAB_SUCCESS;
  impl_->grabbing = hwnd;
}

void GtkHost::EndPointerGrab() {
  if (impl_->grabActive) gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
  impl_->grabActive = false;
  impl_->grabbing = nullptr;
}

}  // namespace host
