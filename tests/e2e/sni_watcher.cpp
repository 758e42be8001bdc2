// A small org.kde.StatusNotifierWatcher for the desktop tests, standing in
// for a panel that shows StatusNotifierItems: it takes registrations, reads
// each item's properties as a panel would, and reports on stdout, one line
// each:
//   watching
//   registered <service>
//   item <service> Id=<id> Title=<title> Status=<status> Icon=<w>x<h> ToolTip=<text> ItemIsMenu=<0|1>
//   unregistered <service>
// With --no-host it says that no panel shows items.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <gio/gio.h>

namespace {

// Plays the watcher's side of the tray protocol on the session bus. main exports the object,
// subscribes to name changes, claims the watcher's name and then leaves the work to callbacks from
// the main loop. OnMethod adds a registered name to items, announces it and has ReadItem print its
// properties; OnNameOwner removes the name once its owner has left the bus. OnProperty answers
// from the same set and from hostRegistered. The callbacks run one at a time on the loop's thread,
// so the shared state needs no lock.
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
// GDBus checks incoming calls against this description before the callbacks run. Both methods take
// one string, which is why OnMethod can unpack its parameters before it looks at the method's
// name.
constexpr const char* kIntrospection = R"xml(<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
</node>)xml";

bool hostRegistered = true;
// Bus names, not object paths. A name that registers twice is held once, though it is reported and
// read again.
std::set<std::string> items;
GDBusConnection* bus = nullptr;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string StringOf(GVariant* all, const char* name) {
  const gchar* value = nullptr;
  // The "&s" borrows the text from the dictionary, and the return copies it. A property that is
  // absent or not a string gives an empty text.
  return g_variant_lookup(all, name, "&s", &value) && value ? value : "";
}

// What a panel reads before it shows the item.
void ReadItem(const std::string& service) {
  GError* error = nullptr;
  // Blocks the main loop for up to 5000 ms; calls and name changes that arrive meanwhile are
  // handled afterwards.
  GVariant* reply = g_dbus_connection_call_sync(bus, service.c_str(), "/StatusNotifierItem",
                                                "org.freedesktop.DBus.Properties", "GetAll",
                                                g_variant_new("(s)", "org.kde.StatusNotifierItem"),
                                                G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (!reply) {
    Say("item " + service + " unreadable: " + (error ? error->message : "?"));
    if (error) g_error_free(error);
    return;
  }
  GVariant* all = g_variant_get_child_value(reply, 0);
  // Each pixmap's size, in the item's order ("16x16,24x24"), as a panel's
  // host picks one of them.
  std::string icon = "none";
  // An absent property, one of another type and an empty array all leave the icon as "none".
  if (GVariant* pixmaps = g_variant_lookup_value(all, "IconPixmap", G_VARIANT_TYPE("a(iiay)"))) {
    for (gsize k = 0; k < g_variant_n_children(pixmaps); ++k) {
      gint32 w = 0, h = 0;
      GVariant* bytes = nullptr;
      // The "@ay" hands over a reference of its own to the bytes, released at the end of each
      // turn.
      g_variant_get_child(pixmaps, k, "(ii@ay)", &w, &h, &bytes);
      // Opaque somewhere: the pixels are there, alpha first.
      gsize n = 0;
      auto* data = static_cast<const unsigned char*>(g_variant_get_fixed_array(bytes, &n, 1));
      bool opaque = false;
      // Steps over whole four-byte pixels and looks at the first byte of each; one fully opaque
      // pixel is enough.
      for (gsize i = 0; i + 3 < n; i += 4) opaque = opaque || data[i] == 0xFF;
      // A 16x16 pixmap must hold 16 * 16 * 4 = 1024 bytes and an opaque pixel, or it is listed as
      // "16x16-bad".
      icon = (k ? icon + "," : std::string()) + std::to_string(w) + "x" + std::to_string(h) +
             (n == static_cast<gsize>(w) * h * 4 && opaque ? "" : "-bad");
      g_variant_unref(bytes);
    }
    g_variant_unref(pixmaps);
  }
  std::string tip;
  if (GVariant* t = g_variant_lookup_value(all, "ToolTip", G_VARIANT_TYPE("(sa(iiay)ss)"))) {
    const gchar* title = nullptr;
    // Child 2, counted from 0, is the tooltip's title, after the icon name and the pixmaps. The
    // pointer is borrowed, so tip copies it before t is released.
    g_variant_get_child(t, 2, "&s", &title);
    tip = title ? title : "";
    g_variant_unref(t);
  }
  gboolean isMenu = FALSE;
  // The lookup leaves isMenu alone when the property is absent, so the FALSE above is the default.
  g_variant_lookup(all, "ItemIsMenu", "b", &isMenu);
  Say("item " + service + " Id=" + StringOf(all, "Id") + " Title=" + StringOf(all, "Title") +
      " Status=" + StringOf(all, "Status") + " Icon=" + icon + " ToolTip=" + tip +
      " ItemIsMenu=" + (isMenu ? "1" : "0"));
  g_variant_unref(all);
  g_variant_unref(reply);
}

void OnNameOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer) {
  const gchar *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
  // A new owner means the name is still in use. Names of all the bus's clients come through here,
  // and erase returns 0 for those that never registered. The order matters: erase must not run
  // while the name has an owner.
  if (*newOwner || !items.erase(name)) return;
  Say(std::string("unregistered ") + name);
  g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", kWatcher, "StatusNotifierItemUnregistered",
                                g_variant_new("(s)", name), nullptr);
}

void OnMethod(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const gchar* service = nullptr;
  g_variant_get(parameters, "(&s)", &service);
  std::string name = service;
  if (std::strcmp(method, "RegisterStatusNotifierHost") == 0) {
    // Acknowledged without effect: hostRegistered follows the command line alone.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  // A path alone means the sender's own connection.
  if (!name.empty() && name[0] == '/') name = sender;
  if (!g_dbus_is_name(name.c_str())) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs", "not a name");
    return;
  }
  // Answered before ReadItem, which calls back into the item's process. If that process were still
  // waiting for this reply, each would wait for the other until a timeout.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  items.insert(name);
  Say("registered " + name);
  g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", kWatcher, "StatusNotifierItemRegistered",
                                g_variant_new("(s)", name.c_str()), nullptr);
  ReadItem(name);
}

GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
                     gpointer) {
  if (std::strcmp(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(hostRegistered);
  if (std::strcmp(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  // The one property left of the three described: the list of items, an empty array when none is
  // registered.
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
  for (const std::string& item : items) g_variant_builder_add(&list, "s", item.c_str());
  return g_variant_builder_end(&list);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--no-host") == 0) hostRegistered = false;
  GError* error = nullptr;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "sni_watcher: no session bus: %s\n", error ? error->message : "?");
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {OnMethod, OnProperty, nullptr, {}};
  // The object and the subscription come before the name request, so a client that sees the name
  // appear finds the object there, and no departure is missed.
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable, nullptr, nullptr,
                                    nullptr);
  g_dbus_connection_signal_subscribe(bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                     "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnNameOwner, nullptr,
                                     nullptr);
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", kWatcher, 4u), G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  // Stays 0 if the call fails. The request's flag 4 asks the bus not to queue, so a name held by
  // another gives a reply other than 1, and the program ends instead of waiting its turn.
  guint32 owned = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &owned);
    g_variant_unref(reply);
  }
  if (owned != 1) {
    std::fprintf(stderr, "sni_watcher: %s is taken\n", kWatcher);
    return 1;
  }
  // Printed once the name is owned, so a test can wait for this line before it starts an item.
  Say("watching");
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Nothing here quits the loop; the run lasts until the process is stopped or the bus connection
  // closes.
  g_main_loop_run(loop);
  return 0;
}
