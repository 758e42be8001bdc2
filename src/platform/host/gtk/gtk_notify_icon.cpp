// Notification-area icons, wherever this desktop shows them: a
// StatusNotifierItem when a watcher with a host is on the session bus, else a
// GtkStatusIcon in an XEmbed tray, else nowhere. Presses reach the window as
// its callback message, posted at the press.
#include "platform/gdi/surface_dc.h"
#include "platform/host/gtk/gtk_host_impl.h"

namespace host {
namespace {

// Panels draw notification icons at 16 to 48 pixels, at 2 and 3 times on
// scaled screens; beyond that the item's host scales down.
constexpr int kLargestPanelIcon = 64;

// The layer learns the pointer only from its own windows; the tray's
// callback reads it (GetCursorPos, for a menu at the pointer), so it must be
// where the press was.
void PostPress(NotifyEntry* entry, UINT mouse, POINT at) {
  port::NotifyIconPressed(entry->request, mouse, at);
  entry->impl->delivered = true;
}

gboolean OnIconPress(GObject*, GdkEventButton* e, gpointer data) {
  auto* entry = static_cast<NotifyEntry*>(data);
  if (e->type != GDK_BUTTON_PRESS) return TRUE;
  UINT mouse = 0;
  if (e->button == 1) mouse = WM_LBUTTONDOWN;
  if (e->button == 3) mouse = WM_RBUTTONDOWN;
  if (!mouse) return FALSE;
  PostPress(entry, mouse, {static_cast<LONG>(e->x_root), static_cast<LONG>(e->y_root)});
  return TRUE;
}

// The item's host gives device pixels of the screen; a host that gives no
// place (0, 0) means the pointer's.
POINT LayerPoint(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  if (x == 0 && y == 0) {
    gint px = 0, py = 0;
    gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &px, &py);
    return {px, py};
  }
  int scale = ScreenScale();
  return {x / scale, y / scale};
}

std::unique_ptr<StatusNotifierItem> NewStatusNotifierItem(NotifyEntry* entry, TopWindow* owner) {
  StatusNotifierProperties properties;
  properties.id = g_get_prgname() ? g_get_prgname() : "velnariquorleth";
  properties.title = owner && !owner->title.empty() ? owner->title : properties.id;
  properties.tip = ToUtf8(entry->request.tip);
  properties.windowId = owner ? static_cast<unsigned>(NativeWindowId(owner->window)) : 0;
  // Every size the icon's file has up to a panel's largest, for the panel's
  // host to take the one it draws at; else the icon as it is.
  for (int size : gdi::IconFileSizes(entry->request.icon)) {
    StatusNotifierPixmap pixmap;
    if (size <= kLargestPanelIcon &&
        IconArgbBytes(entry->request.icon, size, &pixmap.width, &pixmap.height, &pixmap.argb))
      properties.pixmaps.push_back(std::move(pixmap));
  }
  StatusNotifierPixmap pixmap;
  if (properties.pixmaps.empty() && IconArgbBytes(entry->request.icon, 0, &pixmap.width, &pixmap.height, &pixmap.argb))
    properties.pixmaps.push_back(std::move(pixmap));
  for (const MenuItem& i : entry->request.menu) {
    bool separator = i.separator || (i.id == 0 && i.text.empty());
    properties.menu.push_back({i.id, separator ? std::string() : Mnemonic(ToUtf8(i.text)), separator, !i.grayed});
  }
  return StatusNotifierItem::Register(
      properties,
      [entry](StatusNotifierPress press, int x, int y) {
        PostPress(entry, press == StatusNotifierPress::Activate ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, LayerPoint(x, y));
      },
      [entry](unsigned command) {
        port::NotifyIconMenuChosen(entry->request, command);
        entry->impl->delivered = true;
      });
}

// The tray tells the size it draws icons at: the icon's file drawn for it.
gboolean OnStatusIconSize(GObject* icon, gint size, gpointer data) {
  auto* entry = static_cast<NotifyEntry*>(data);
  GdkPixbuf* pixbuf = size > 0 ? PixbufFromIcon(entry->request.icon, size) : nullptr;
  if (!pixbuf) return FALSE;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_from_pixbuf(GTK_STATUS_ICON(icon), pixbuf);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(pixbuf);
  return TRUE;
}

GObject* NewStatusIcon(NotifyEntry* entry) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* icon = gtk_status_icon_new();
  if (GdkPixbuf* pixbuf = PixbufFromIcon(entry->request.icon)) {
    gtk_status_icon_set_from_pixbuf(icon, pixbuf);
    g_object_unref(pixbuf);
  } else {
    gtk_status_icon_set_from_icon_name(icon, "application-x-executable");
  }
  if (!entry->request.tip.empty()) gtk_status_icon_set_tooltip_text(icon, ToUtf8(entry->request.tip).c_str());
  gtk_status_icon_set_visible(icon, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_signal_connect(icon, "button-press-event", G_CALLBACK(OnIconPress), entry);
  g_signal_connect(icon, "size-changed", G_CALLBACK(OnStatusIconSize), entry);
  return G_OBJECT(icon);
}

}  // namespace

NotifyEntry::~NotifyEntry() {
  if (!icon) return;
  g_signal_handlers_disconnect_matched(icon, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_visible(GTK_STATUS_ICON(icon), FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(icon);
}

NotifyIconShown GtkHost::AddNotifyIcon(const NotifyIconRequest& request) {
  auto key = std::make_pair(request.hwnd, request.id);
  if (impl_->icons.count(key)) return NotifyIconShown::Nowhere;
  auto entry = std::make_unique<NotifyEntry>();
  entry->impl = impl_.get();
  entry->request = request;
  NotifyIconShown shown = NotifyIconShown::Nowhere;
  if ((entry->item = NewStatusNotifierItem(entry.get(), impl_->Find(request.hwnd)))) {
    shown = NotifyIconShown::StatusNotifierItem;
  } else if (XEmbedTrayPresent()) {
    entry->icon = NewStatusIcon(entry.get());
    shown = NotifyIconShown::XEmbedTray;
  } else {
    return NotifyIconShown::Nowhere;
  }
  impl_->icons[key] = std::move(entry);
  return shown;
}

bool GtkHost::DeleteNotifyIcon(HWND hwnd, UINT id) { return impl_->icons.erase({hwnd, id}) > 0; }

}  // namespace host
