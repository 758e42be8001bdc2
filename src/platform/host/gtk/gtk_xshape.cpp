// A window's shape straight on its X window. GDK would also clip every paint
// to a shape it knows of, and a mask's outline of thousands of rectangles
// makes each full paint of the launcher tens of milliseconds slower. The X
// shape call comes from libXext, which GDK has loaded already; it is looked
// up at run time so that the program needs no link of its own to it.
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "platform/host/gtk/gtk_host_impl.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace host {
namespace {

// From the X shape extension's protocol: kinds and the set operation.
constexpr int kShapeBounding = 0;
constexpr int kShapeInput = 2;
constexpr int kShapeSet = 0;
constexpr int kYXBanded = 3;  // our rectangles come banded, as pixman keeps them

using CombineRectangles = void (*)(Display*, ::Window, int, int, int, XRectangle*, int, int, int);
using CombineMask = void (*)(Display*, ::Window, int, int, int, Pixmap, int);

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool SetXShape(GtkWidget* window, const gdi::Region* shape) {
  static auto combineRectangles = Lookup<CombineRectangles>("XShapeCombineRectangles");
  static auto combineMask = Lookup<CombineMask>("XShapeCombineMask");
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (!combineRectangles || !combineMask || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
  ::Window xid = GDK_WINDOW_XID(gdkWindow);
  // X takes device pixels.
  int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
  for (int kind : {kShapeBounding, kShapeInput}) {
    if (!shape) {
      combineMask(display, xid, kind, 0, 0, None, kShapeSet);
      continue;
    }
    std::vector<XRectangle> rects;
    for (const RECT& r : shape->Rects())
      rects.push_back({static_cast<short>(r.left * scale), static_cast<short>(r.top * scale),
                       static_cast<unsigned short>((r.right - r.left) * scale),
                       static_cast<unsigned short>((r.bottom - r.top) * scale)});
    combineRectangles(display, xid, kind, 0, 0, rects.data(), static_cast<int>(rects.size()), kShapeSet, kYXBanded);
  }
  return true;
}

}  // namespace host
