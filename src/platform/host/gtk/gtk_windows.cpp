// Top-level windows: one undecorated GtkWindow each, at the layer's screen
// rectangle, painting the layer's surface in place, shaped by its region,
// with native children in a GtkFixed over the surface.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/player_log.h"
#include "platform/host/gtk/first_frame.h"
#include "platform/host/gtk/gtk_host_impl.h"
// After the layer's headers (through the one above), as GLib's TRUE needs.
#include "platform/host/gtk/gtk_native_child.h"

#include <gdk/gdkx.h>

namespace host {

std::string ToUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* converted = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", "GB18030", nullptr, nullptr, nullptr);
  if (!converted) return std::string();
  std::string out(converted);
  g_free(converted);
  return out;
}

namespace {

int Width(const RECT& r) { return std::max<int>(1, r.right - r.left); }
int Height(const RECT& r) { return std::max<int>(1, r.bottom - r.top); }
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

double MonotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A cairo surface over the layer's pixels that keeps them alive: the layer
// may replace its buffer (a resize) before the next frame is presented.
cairo_surface_t* SharedImage(const gdi::Surface& surface) {
  auto* keep = new std::shared_ptr<const std::uint32_t[]>(surface.SharedMemory());
  auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(keep->get()));
  cairo_surface_t* image = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, surface.width(),
                                                               surface.height(), static_cast<int>(surface.StrideBytes()));
  static cairo_user_data_key_t key;
  cairo_surface_set_user_data(image, &key, keep,
                              [](void* p) { delete static_cast<std::shared_ptr<const std::uint32_t[]>*>(p); });
  return image;
}

// After the frame that drew a window's first surface: work waiting for the
// first frame may start, and for the trace a round trip makes sure the X
// server has the pixels, then one line with CLOCK_MONOTONIC.
void OnAfterFirstPaint(GdkFrameClock* clock, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&OnAfterFirstPaint), data);
  if (w->impl->trace) {
    gdk_display_sync(gdk_display_get_default());
    char line[512];
    std::snprintf(line, sizeof line, "first paint \"%s\" %dx%d at %.6f", w->title.c_str(), Width(w->placed),
                  Height(w->placed), MonotonicSeconds());
    SayToPlayerLog(line);
  }
  FirstFramePainted();
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (w->argb && w->shapeAlpha) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  if (w->image) {
    cairo_set_source_surface(cr, w->image, 0, 0);
    // At a scale of n each of our pixels is n x n alike, never blurred.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  } else {
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  if (w->argb && w->shapeAlpha) {
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(w->shapeAlpha);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  } else {
    cairo_paint(cr);
  }
  if (!w->painted && w->image) {
    w->painted = true;
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget))
      g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterFirstPaint), w);
  }
  return FALSE;  // the native children draw over it
}

// A shaped window's X window ends where its shape ends: nothing past it can
// be seen or pressed, and IceWM will not move a window larger than the
// screen (a dialog template can be). The top-left corner stays, so window
// coordinates are the layer's.
RECT XRect(const TopWindow* w, const RECT& rect) {
  RECT r = rect;
  if (w->shaped && w->shapeBounds.right > 0 && w->shapeBounds.bottom > 0) {
    r.right = std::min<LONG>(r.right, r.left + w->shapeBounds.right);
    r.bottom = std::min<LONG>(r.bottom, r.top + w->shapeBounds.bottom);
  }
  return r;
}

// The layer's rectangle for an X window's geometry: the X window may be cut
// to the shape (XRect), and at that size it stands for the layer's whole one.
RECT LayerRect(const TopWindow* w, const RECT& x) {
  RECT cut = XRect(w, w->state.rect);
  if (Width(x) != Width(cut) || Height(x) != Height(cut)) return x;
  return {x.left, x.top, x.left + (w->state.rect.right - w->state.rect.left),
          x.top + (w->state.rect.bottom - w->state.rect.top)};
}

// After a request of ours that moves, sizes or changes the state of the
// window: configures from before it are out of date.
void MarkAsked(TopWindow* w) {
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) w->askedSerial = XNextRequest(GDK_DISPLAY_XDISPLAY(display)) - 1;
}

void ApplyGeometry(TopWindow* w, const RECT& layerRect, bool maximized) {
  RECT rect = XRect(w, layerRect);
  GdkGeometry g{};
  g.min_width = g.max_width = Width(rect);
  g.min_height = g.max_height = Height(rect);
  // The window manager honours our position; the size is fixed, so a native
  // child's natural size cannot grow the window, except while maximised
  // (IceWM maximises only windows it may resize).
  int hints = GDK_HINT_POS | GDK_HINT_USER_POS | GDK_HINT_USER_SIZE;
  if (!maximized) hints |= GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
  gtk_window_set_geometry_hints(GTK_WINDOW(w->window), nullptr, &g, static_cast<GdkWindowHints>(hints));
  // GTK hands them to X later; a maximise asked right after must find the
  // window resizable already.
  if (GdkWindow* gdkWindow = gtk_widget_get_window(w->window))
    gdk_window_set_geometry_hints(gdkWindow, &g, static_cast<GdkWindowHints>(hints));
  // A shown window is maximised where the window manager puts it (below a
  // top panel, say), and it keeps the place to restore to; asking for a
  // place would only undo that. Once maximised, the layer hears that it
  // stays, as from a window manager that refused.
  if (maximized && gtk_widget_get_mapped(w->window)) {
    if (w->askedMaximized && !SameRect(rect, w->placed) && w->placed.right > w->placed.left) {
      port::WindowPlaced(w->hwnd, LayerRect(w, w->placed));
      w->impl->delivered = true;
    }
    return;
  }
  if (SameRect(rect, w->placed)) return;
  w->placed = rect;
  gtk_window_move(GTK_WINDOW(w->window), rect.left, rect.top);
  gtk_window_resize(GTK_WINDOW(w->window), Width(rect), Height(rect));
  // GTK moves a mapped window at once but resizes it later, and the window
  // manager keeps a window on the screen: a screen-wide window moved before
  // it shrinks stays at the left (restoring from maximised). One request
  // with both gets the place.
  if (gtk_widget_get_mapped(w->window))
    gdk_window_move_resize(gtk_widget_get_window(w->window), rect.left, rect.top, Width(rect), Height(rect));
  MarkAsked(w);
}

void Show(TopWindow* w) {
  if (w->shown) return;
  gtk_widget_show(w->window);
  w->shown = true;
  // Mapped again, a window can come back where the window manager last had
  // it (a window hidden while maximised comes back at 0,0): ask again.
  if (gtk_widget_get_mapped(w->window) && w->placed.right > w->placed.left) {
    gdk_window_move_resize(gtk_widget_get_window(w->window), w->placed.left, w->placed.top, Width(w->placed),
                           Height(w->placed));
    MarkAsked(w);
  }
  // GTK gives the first focusable child (an engine's widget) the focus on
  // show; the keyboard starts with the layer's own focus window instead.
  gtk_window_set_focus(GTK_WINDOW(w->window), nullptr);
}

void ReportPlace(TopWindow* w, const RECT& now, const char* how) {
  if (w->impl->trace && !SameRect(now, w->placed)) {
    char line[512];
    std::snprintf(line, sizeof line, "window %p \"%s\" placed at %ld,%ld %ldx%ld (%s)", static_cast<void*>(w->hwnd),
                  w->title.c_str(), static_cast<long>(now.left), static_cast<long>(now.top),
                  static_cast<long>(now.right - now.left), static_cast<long>(now.bottom - now.top), how);
    SayToPlayerLog(line);
  }
  RECT layer = LayerRect(w, now);
  w->placed = now;
  w->state.rect = layer;
  port::WindowPlaced(w->hwnd, layer);
  w->impl->delivered = true;
}

// Where the X server has the window now, which the window manager may have
// chosen (off a panel, or a compositor's own placement): the layer takes it.
// The place is asked of the server: a configure's own coordinates can be
// relative to a window manager's frame (weston's), or out of date.
gboolean OnConfigure(GtkWidget*, GdkEventConfigure* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  if (!w->known || !w->shown || w->askedIconified) return FALSE;
  // Sent before the server had our last request: a place we have left.
  if (w->configureSerial < w->askedSerial) return FALSE;
  gint x = e->x, y = e->y;
  if (GdkWindow* g = gtk_widget_get_window(w->window)) gdk_window_get_origin(g, &x, &y);
  ReportPlace(w, {x, y, x + e->width, y + e->height}, e->send_event ? "window manager" : "server");
  return FALSE;
}

// The serial of each ConfigureNotify, which GDK's event does not carry.
GdkFilterReturn SeeConfigureSerial(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* x = static_cast<XEvent*>(xevent);
  if (x->type == ConfigureNotify) static_cast<TopWindow*>(data)->configureSerial = x->xconfigure.serial;
  return GDK_FILTER_CONTINUE;
}

// With tracing on, each X window a top-level window gets and loses, so that a
// window replaced under a test can be told from one the layer made anew.
void TraceXWindow(GtkWidget* widget, const char* what, TopWindow* w) {
  GdkWindow* g = gtk_widget_get_window(widget);
  unsigned long xid = g && GDK_IS_X11_WINDOW(g) ? GDK_WINDOW_XID(g) : 0;
  char line[512];
  std::snprintf(line, sizeof line, "window %p \"%s\" X 0x%lx %s", static_cast<void*>(w->hwnd), w->title.c_str(), xid,
                what);
  SayToPlayerLog(line);
}
void OnRealize(GtkWidget* widget, gpointer data) { TraceXWindow(widget, "realized", static_cast<TopWindow*>(data)); }
void OnUnrealize(GtkWidget* widget, gpointer data) {
  TraceXWindow(widget, "unrealized", static_cast<TopWindow*>(data));
}

}  // namespace

// A window manager can move its frame and tell the window nothing (weston's
// does): before a press is taken, and when the pointer comes in, the place
// is asked of the server.
void SyncPlace(TopWindow* w) {
  if (!w->known || !w->shown || w->askedIconified || w->placed.right <= w->placed.left) return;
  GdkWindow* g = gtk_widget_get_window(w->window);
  if (!g || !gtk_widget_get_mapped(w->window)) return;
  gint x = 0, y = 0;
  gdk_window_get_origin(g, &x, &y);
  if (x == w->placed.left && y == w->placed.top) return;
  ReportPlace(w, {x, y, x + (w->placed.right - w->placed.left), y + (w->placed.bottom - w->placed.top)}, "asked");
}

void ApplyCursor(TopWindow* w, GdkCursor* cursor) {
  if (GdkWindow* g = gtk_widget_get_window(w->window)) gdk_window_set_cursor(g, cursor);
}

// A window gets its X window when it is first shown or shaped, not when it
// is made: a window that stays hidden (a tooltip until its first hover)
// costs the first frame no X window.
void OnRealizeWindow(GtkWidget* widget, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  if (GdkWindow* g = gtk_widget_get_window(widget); g && GDK_IS_X11_WINDOW(g))
    gdk_window_add_filter(g, SeeConfigureSerial, w);
  if (w->impl->cursor) ApplyCursor(w, w->impl->cursor);
}

void GtkHost::WindowCreated(HWND hwnd) {
  auto w = std::make_unique<TopWindow>();
  w->impl = impl_.get();
  w->hwnd = hwnd;
  w->placed = {0, 0, 0, 0};
  w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(w->window);
  gtk_window_set_decorated(window, FALSE);
  gtk_widget_set_app_paintable(w->window, TRUE);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  // Compositors of X windows (weston's Xwayland) can ignore X shapes; a
  // window with an alpha channel is cut wherever it is drawn transparent.
  GdkScreen* screen = gtk_widget_get_screen(w->window);
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen); rgba && gdk_screen_is_composited(screen)) {
    gtk_widget_set_visual(w->window, rgba);
    w->argb = true;
  }
  w->fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(w->window), w->fixed);
  gtk_widget_show(w->fixed);
  g_signal_connect(w->window, "draw", G_CALLBACK(OnDraw), w.get());
  g_signal_connect(w->window, "configure-event", G_CALLBACK(OnConfigure), w.get());
  ConnectInput(w.get());
  g_signal_connect(w->window, "realize", G_CALLBACK(OnRealizeWindow), w.get());
  if (impl_->trace) {
    g_signal_connect(w->window, "realize", G_CALLBACK(OnRealize), w.get());
    g_signal_connect(w->window, "unrealize", G_CALLBACK(OnUnrealize), w.get());
  }
  impl_->windows[hwnd] = std::move(w);
}

void GtkHost::WindowDestroyed(HWND hwnd) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  if (impl_->grabbing == hwnd) EndPointerGrab();
  // Native children outlive the window: destroying it would destroy them.
  for (auto& [child, entry] : impl_->natives) {
    if (entry.top != hwnd) continue;
    if (GtkWidget* parent = gtk_widget_get_parent(entry.widget)) gtk_container_remove(GTK_CONTAINER(parent), entry.widget);
    entry.top = nullptr;
  }
  // A window that is gone takes no presses: its icons go with it.
  std::erase_if(impl_->icons, [hwnd](const auto& icon) { return icon.first.first == hwnd; });
  std::unique_ptr<TopWindow> owned = std::move(impl_->windows[hwnd]);
  impl_->windows.erase(hwnd);
  if (impl_->trace) TraceXWindow(owned->window, "destroyed", owned.get());
  for (auto& [other, t] : impl_->windows)
    if (t->state.owner == hwnd) gtk_window_set_transient_for(GTK_WINDOW(t->window), nullptr);
  g_signal_handlers_disconnect_matched(owned->window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, owned.get());
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(owned->window))
    g_signal_handlers_disconnect_matched(clock, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, owned.get());
  if (GdkWindow* g = gtk_widget_get_window(owned->window); g && GDK_IS_X11_WINDOW(g))
    gdk_window_remove_filter(g, SeeConfigureSerial, owned.get());
  gtk_widget_destroy(owned->window);
  if (owned->image) cairo_surface_destroy(owned->image);
  if (owned->shapeAlpha) cairo_surface_destroy(owned->shapeAlpha);
}

void GtkHost::WindowChanged(HWND hwnd, const TopLevelState& s) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  GtkWindow* window = GTK_WINDOW(w->window);
  if (!w->known || s.owner != w->state.owner) {
    TopWindow* owner = impl_->Find(s.owner);
    gtk_window_set_transient_for(window, owner ? GTK_WINDOW(owner->window) : nullptr);
  }
  if (!w->known || s.taskbarEntry != w->state.taskbarEntry) {
    gtk_window_set_skip_taskbar_hint(window, !s.taskbarEntry);
    gtk_window_set_skip_pager_hint(window, !s.taskbarEntry);
  }
  w->state = s;
  w->known = true;

  switch (s.show) {
    case ShowState::Hidden:
      // Unmapped: off the taskbar and out of the client list.
      if (w->shown) {
        gtk_widget_hide(w->window);
        w->shown = false;
      }
      ApplyGeometry(w, s.rect, w->askedMaximized);
      break;
    case ShowState::Normal:
      // Back to normal: unmaximize, the normal geometry, then show.
      if (w->askedMaximized) {
        gtk_window_unmaximize(window);
        MarkAsked(w);
        w->askedMaximized = false;
      }
      if (w->askedIconified) {
        gtk_window_deiconify(window);
        MarkAsked(w);
        w->askedIconified = false;
      }
      ApplyGeometry(w, s.rect, false);
      Show(w);
      break;
    case ShowState::Minimized:
      // The rectangle is the one it comes back to; a maximised window keeps
      // its maximised geometry with the window manager until then.
      if (!w->askedMaximized) ApplyGeometry(w, s.rect, false);
      if (!w->askedIconified) {
        gtk_window_iconify(window);
        MarkAsked(w);
        w->askedIconified = true;
      }
      Show(w);
      break;
    case ShowState::Maximized:
      // The layer computes the maximised rectangle; the window manager is
      // only told the state.
      if (w->askedIconified) {
        gtk_window_deiconify(window);
        MarkAsked(w);
        w->askedIconified = false;
      }
      ApplyGeometry(w, s.rect, true);
      if (!w->askedMaximized) {
        gtk_window_maximize(window);
        MarkAsked(w);
        w->askedMaximized = true;
      }
      Show(w);
      break;
  }
}

void GtkHost::SetTitle(HWND hwnd, const std::string& title) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  w->title = ToUtf8(title);
  gtk_window_set_title(GTK_WINDOW(w->window), w->title.c_str());
}

void GtkHost::SetIcons(HWND hwnd, HICON big, HICON small) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  GList* list = nullptr;
  for (HICON icon : {big, small}) {
    if (GdkPixbuf* pixbuf = PixbufFromIcon(icon)) list = g_list_append(list, pixbuf);
  }
  gtk_window_set_icon_list(GTK_WINDOW(w->window), list);
  g_list_free_full(list, g_object_unref);
}

// The region shapes both what is drawn and what takes input, so a press
// outside it reaches whatever lies below.
void GtkHost::SetShape(HWND hwnd, const gdi::Region* shape) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w) return;
  w->shaped = shape != nullptr;
  w->shapeBounds = shape ? shape->Bounds() : RECT{};
  if (w->shapeAlpha) cairo_surface_destroy(w->shapeAlpha);
  w->shapeAlpha = nullptr;
  if (w->argb && shape && w->shapeBounds.right > 0 && w->shapeBounds.bottom > 0) {
    w->shapeAlpha = cairo_image_surface_create(CAIRO_FORMAT_A8, w->shapeBounds.right, w->shapeBounds.bottom);
    cairo_t* cr = cairo_create(w->shapeAlpha);
    for (const RECT& r : shape->Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  gtk_widget_realize(w->window);  // the shape goes on its X window
  if (!SetXShape(w->window, shape)) {
    cairo_region_t* region = shape ? CairoRegion(*shape) : nullptr;
    gtk_widget_shape_combine_region(w->window, region);
    gtk_widget_input_shape_combine_region(w->window, region);
    if (region) cairo_region_destroy(region);
  }
  if (w->known) ApplyGeometry(w, w->state.rect, w->askedMaximized);
}

void GtkHost::Present(HWND hwnd, const gdi::Surface& surface, const gdi::Region& damage) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w || surface.empty()) return;
  int width = surface.width();
  int height = surface.height();
  bool whole = false;
  // Drawn straight from the layer's pixels (0x00RRGGBB in native order is
  // exactly cairo's RGB24, and a window's rows run top-down): a copy of a
  // window-sized buffer costs more than the rest of the first paint.
  auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(surface.Memory()));
  if (!w->image || cairo_image_surface_get_data(w->image) != pixels) {
    if (w->image) cairo_surface_destroy(w->image);
    w->image = SharedImage(surface);
    whole = true;
  }
  gdi::Region area = whole ? gdi::Region(RECT{0, 0, width, height}) : damage;
  area.Intersect(RECT{0, 0, width, height});
  if (area.IsEmpty()) return;
  cairo_surface_mark_dirty(w->image);
  // A region of many rectangles (a mask's outline) makes cairo's clip slow;
  // its bounds draw the same pixels, the shape hides the rest.
  if (area.RectCount() > 32) area = gdi::Region(area.Bounds());
  cairo_region_t* region = CairoRegion(area);
  gtk_widget_queue_draw_region(w->window, region);
  cairo_region_destroy(region);
}

void GtkHost::Activate(HWND hwnd) {
  TopWindow* w = impl_->Find(hwnd);
  if (!w || !w->shown || w->askedIconified) return;
  if (gtk_window_is_active(GTK_WINDOW(w->window))) return;
  gtk_window_present(GTK_WINDOW(w->window));
}

void GtkHost::SetCursor(HCURSOR cursor) {
  GdkCursor* gdkCursor = CursorFromHandle(gdk_display_get_default(), cursor);
  if (impl_->cursor) g_object_unref(impl_->cursor);
  impl_->cursor = gdkCursor;
  for (auto& [hwnd, w] : impl_->windows) ApplyCursor(w.get(), gdkCursor);
}

void GtkHost::PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) {
  auto* native = dynamic_cast<GtkNativeChild*>(child);
  TopWindow* w = impl_->Find(topLevel);
  if (!native || !w) return;
  auto it = impl_->natives.find(child);
  if (it == impl_->natives.end()) {
    GtkWidget* widget = native->Widget();
    if (!widget) return;
    g_object_ref_sink(widget);
    it = impl_->natives.emplace(child, NativeEntry{widget, nullptr}).first;
  }
  NativeEntry& entry = it->second;
  // Kept inside the window: a child reaching past it would grow the window.
  RECT shown = XRect(w, w->state.rect);
  int winW = Width(shown);
  int winH = Height(shown);
  int x = std::clamp<int>(rect.left, 0, winW);
  int y = std::clamp<int>(rect.top, 0, winH);
  int width = std::clamp<int>(rect.right, x, winW) - x;
  int height = std::clamp<int>(rect.bottom, y, winH) - y;
  GtkWidget* parent = gtk_widget_get_parent(entry.widget);
  if (parent != w->fixed) {
    if (parent) gtk_container_remove(GTK_CONTAINER(parent), entry.widget);
    gtk_fixed_put(GTK_FIXED(w->fixed), entry.widget, x, y);
  } else {
    gtk_fixed_move(GTK_FIXED(w->fixed), entry.widget, x, y);
  }
  entry.top = topLevel;
  gtk_widget_set_size_request(entry.widget, width, height);
  gtk_widget_set_visible(entry.widget, visible && width > 0 && height > 0);
}

void GtkHost::RemoveNativeChild(NativeChild* child) {
  auto it = impl_->natives.find(child);
  if (it == impl_->natives.end()) return;
  GtkWidget* widget = it->second.widget;
  if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
  impl_->natives.erase(it);
  g_object_unref(widget);
}

}  // namespace host
