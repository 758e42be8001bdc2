// A window's shape straight on its X window. GDK would also clip every paint
// to a shape it knows of, and a mask's outline of thousands of rectangles
// makes each full paint of the launcher tens of milliseconds slower. The X
// shape calls are linked from libXext (GDK's too), not looked up: dlsym waits
// for the dynamic loader's lock, which the engine's module holds while it
// loads beside the first frame.
#include <algorithm>
#include <vector>

#include "platform/host/gtk/gtk_host_impl.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

namespace host {

bool SetXShape(GtkWidget* window, const gdi::Region* shape) {
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
  ::Window xid = GDK_WINDOW_XID(gdkWindow);
  // X takes device pixels.
  int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
  for (int kind : {ShapeBounding, ShapeInput}) {
    if (!shape) {
      XShapeCombineMask(display, xid, kind, 0, 0, None, ShapeSet);
      continue;
    }
    std::vector<XRectangle> rects;
    for (const RECT& r : shape->Rects())
      rects.push_back({static_cast<short>(r.left * scale), static_cast<short>(r.top * scale),
                       static_cast<unsigned short>((r.right - r.left) * scale),
                       static_cast<unsigned short>((r.bottom - r.top) * scale)});
    // Our rectangles come banded, as pixman keeps them.
    XShapeCombineRectangles(display, xid, kind, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                            YXBanded);
  }
  return true;
}

}  // namespace host
