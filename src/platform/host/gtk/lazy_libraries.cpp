#include "platform/host/gtk/lazy_libraries.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

namespace host {

void OpenLazyLibrariesNow() {
  g_vfs_get_default();
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  // GTK's tooltip window, made at the first pointer event over any window
  // (the pointer is often where the launcher appears), is built from a
  // template whose widget types GtkBuilder looks up with dlsym unless they
  // are registered.
  g_type_ensure(GTK_TYPE_BOX);
  g_type_ensure(GTK_TYPE_IMAGE);
  g_type_ensure(GTK_TYPE_LABEL);
  Display* x = gdk_x11_display_get_xdisplay(display);
  XFreePixmap(x, XCreatePixmap(x, DefaultRootWindow(x), 1, 1, 1));
}

}  // namespace host
