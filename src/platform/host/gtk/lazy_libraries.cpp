#include "platform/host/gtk/lazy_libraries.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>

namespace host {

void OpenLazyLibrariesNow() {
  g_vfs_get_default();
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  Display* x = gdk_x11_display_get_xdisplay(display);
  XFreePixmap(x, XCreatePixmap(x, DefaultRootWindow(x), 1, 1, 1));
}

}  // namespace host
