// Notification-area icons: a GtkStatusIcon each (XEmbed tray), whose presses
// reach the window as its callback message, posted at the press.
#include "platform/host/gtk/gtk_host_impl.h"

namespace host {
namespace {

gboolean OnIconPress(GObject*, GdkEventButton* e, gpointer data) {
  auto* entry = static_cast<NotifyEntry*>(data);
  if (e->type != GDK_BUTTON_PRESS) return TRUE;
  UINT mouse = 0;
  if (e->button == 1) mouse = WM_LBUTTONDOWN;
  if (e->button == 3) mouse = WM_RBUTTONDOWN;
  if (!mouse) return FALSE;
  // The layer learns the pointer only from its own windows; the tray's
  // callback reads it (GetCursorPos, for a menu at the pointer), so it must
  // be where the press was.
  SetCursorPos(static_cast<int>(e->x_root), static_cast<int>(e->y_root));
  PostMessageA(entry->request.hwnd, entry->request.callbackMessage, entry->request.id, mouse);
  entry->impl->delivered = true;
  return TRUE;
}

}  // namespace

bool GtkHost::AddNotifyIcon(const NotifyIconRequest& request) {
  auto key = std::make_pair(request.hwnd, request.id);
  if (impl_->icons.count(key)) return false;
  auto entry = std::make_unique<NotifyEntry>();
  entry->impl = impl_.get();
  entry->request = request;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* icon = gtk_status_icon_new();
  if (GdkPixbuf* pixbuf = PixbufFromIcon(request.icon)) {
    gtk_status_icon_set_from_pixbuf(icon, pixbuf);
    g_object_unref(pixbuf);
  } else {
    gtk_status_icon_set_from_icon_name(icon, "application-x-executable");
  }
  if (!request.tip.empty()) gtk_status_icon_set_tooltip_text(icon, ToUtf8(request.tip).c_str());
  gtk_status_icon_set_visible(icon, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  entry->icon = G_OBJECT(icon);
  g_signal_connect(icon, "button-press-event", G_CALLBACK(OnIconPress), entry.get());
  impl_->icons[key] = std::move(entry);
  return true;
}

bool GtkHost::DeleteNotifyIcon(HWND hwnd, UINT id) {
  auto it = impl_->icons.find({hwnd, id});
  if (it == impl_->icons.end()) return false;
  GObject* icon = it->second->icon;
  g_signal_handlers_disconnect_matched(icon, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, it->second.get());
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_visible(GTK_STATUS_ICON(icon), FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(icon);
  impl_->icons.erase(it);
  return true;
}

}  // namespace host
