// What the GTK host's parts share: the GTK window behind each top-level
// window, placed native children, notification icons and the input flag.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The layer's headers before GLib's: GLib defines TRUE and FALSE as macros.
#include "platform/base/messages.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/layer_port.h"

#include <gtk/gtk.h>

#include "platform/host/gtk/gtk_status_notifier.h"

namespace host {

struct TopWindow {
  GtkHost::Impl* impl = nullptr;
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* fixed = nullptr;         // native children, over the surface
  cairo_surface_t* image = nullptr;   // the layer's surface, shared
  TopLevelState state;                // as the layer last said
  bool known = false;                 // WindowChanged has come at least once
  bool shown = false;                 // gtk_widget_show'n (mapped or iconic)
  bool askedIconified = false;        // what we last told the window manager
  bool askedMaximized = false;
  RECT placed{};                      // the geometry last given to GTK, or reported
  // X request serials: of our last request that moves, sizes or changes the
  // state of the window, and of the last ConfigureNotify seen for it.
  unsigned long askedSerial = 0;
  unsigned long configureSerial = 0;
  bool shaped = false;
  RECT shapeBounds{};                 // window coordinates
  // On a compositing desktop the window has an alpha channel: outside its
  // shape it is transparent (compositors of X windows may ignore X shapes).
  bool argb = false;
  cairo_surface_t* shapeAlpha = nullptr;  // A8, opaque inside the shape
  std::string title;
  bool painted = false;               // its first surface has been drawn
};

struct NativeEntry {
  GtkWidget* widget = nullptr;  // our own reference while placed
  HWND top = nullptr;
};

// One notification icon: our StatusNotifierItem, or else a GtkStatusIcon.
struct NotifyEntry {
  GtkHost::Impl* impl = nullptr;
  NotifyIconRequest request;
  std::unique_ptr<StatusNotifierItem> item;
  GObject* icon = nullptr;  // a GtkStatusIcon in an XEmbed tray
  ~NotifyEntry();
};

struct GtkHost::Impl {
  std::map<HWND, std::unique_ptr<TopWindow>> windows;
  std::map<NativeChild*, NativeEntry> natives;
  std::map<std::pair<HWND, UINT>, std::unique_ptr<NotifyEntry>> icons;
  GdkCursor* cursor = nullptr;  // the layer's current cursor, on every window
  HWND grabbing = nullptr;
  bool grabActive = false;
  // Something reached the layer (input, a desktop request, a posted message).
  bool delivered = false;
  bool trace = false;

  TopWindow* Find(HWND hwnd) {
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
  }
};

// gtk_input.cpp
void ConnectInput(TopWindow* w);
UINT VirtualKeyFromKeyval(guint keyval);

// gtk_images.cpp: the layer's icons and cursors as GDK images.
// At the icon's own size (0), or drawn for `size` pixels from its file.
GdkPixbuf* PixbufFromIcon(HICON icon, int size = 0);
GdkCursor* CursorFromHandle(GdkDisplay* display, HCURSOR cursor);
cairo_region_t* CairoRegion(const gdi::Region& region);
// gtk_xshape.cpp: the shape set on the X window itself; false when the X
// shape call is not available (then GDK's own call does it).
bool SetXShape(GtkWidget* window, const gdi::Region* shape);

// gtk_xembed_tray.cpp: an XEmbed tray manager owns its selection; the X
// window id of a GTK window (0 before it is realized).
bool XEmbedTrayPresent();
unsigned long NativeWindowId(GtkWidget* window);
// gtk_images.cpp: an icon's pixels as A, R, G, B bytes; false without any.
bool IconArgbBytes(HICON icon, int size, int* width, int* height, std::vector<unsigned char>* bytes);

// gtk_display.cpp: device pixels to a pixel of ours, on every side.
int ScreenScale();

// gtk_modal.cpp: a menu text with the platform's "&" marks in GTK's "_" form.
std::string Mnemonic(const std::string& text);

// gtk_windows.cpp
// The layer's narrow strings are UTF-8; anything else is taken as GB18030.
std::string ToUtf8(const std::string& text);
void ApplyCursor(TopWindow* w, GdkCursor* cursor);
// Tells the layer where the X server has the window, if not where we think.
void SyncPlace(TopWindow* w);

}  // namespace host
