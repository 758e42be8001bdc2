// Whether an XEmbed tray is there to take a GtkStatusIcon: GTK creates the
// icon and reports success whether or not anything will ever embed it.
#include "platform/host/gtk/gtk_host_impl.h"

#include <string>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace host {

// The tray manager of a screen owns the selection _NET_SYSTEM_TRAY_S<screen>.
bool XEmbedTrayPresent() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  G_GNUC_END_IGNORE_DEPRECATIONS
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  return XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False)) != 0;
}

unsigned long NativeWindowId(GtkWidget* window) {
  GdkWindow* gdkWindow = window ? gtk_widget_get_window(window) : nullptr;
  return gdkWindow && GDK_IS_X11_WINDOW(gdkWindow) ? GDK_WINDOW_XID(gdkWindow) : 0;
}

}  // namespace host
