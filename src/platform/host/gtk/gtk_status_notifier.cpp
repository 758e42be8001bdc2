// The StatusNotifierItem protocol as desktops speak it on the session bus:
// the item owns a name of its own, exports /StatusNotifierItem and its menu,
// and tells the watcher that name. Releasing the name when the icon goes
// makes the desktop drop it at once.
#include "platform/host/gtk/gtk_status_notifier.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace host {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/StatusNotifierItem/Menu";
constexpr int kCallTimeoutMs = 3000;

constexpr const char* kIntrospection = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
 </interface>
</node>)xml";

// Parsed once for the process, as GDBus's own tables are.
GDBusInterfaceInfo* ItemInterface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return node ? g_dbus_node_info_lookup_interface(node, kItemInterface) : nullptr;
}

// The session bus as the environment names it. No address is looked for
// beyond that: a desktop with a watcher always has one, and GLib's last
// resort would start a bus of its own.
std::string SessionBusAddress() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return address;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string out = std::string("unix:path=") + escaped;
  g_free(escaped);
  return out;
}

// A call answered within the bound, or nullptr.
GVariant* Call(GDBusConnection* connection, const char* destination, const char* path, const char* interface,
               const char* method, GVariant* parameters, const char* replyType) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection, destination, path, interface, method, parameters,
                                                G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                kCallTimeoutMs, nullptr, &error);
  if (error) g_error_free(error);
  return reply;
}

GVariant* Pixmaps(const std::vector<StatusNotifierPixmap>& pixmaps) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
  for (const StatusNotifierPixmap& p : pixmaps)
    g_variant_builder_add(&builder, "(ii@ay)", p.width, p.height,
                          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, p.argb.data(), p.argb.size(), 1));
  return g_variant_builder_end(&builder);
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(StatusNotifierProperties properties, PressHandler onPress,
                                       StatusNotifierMenu::ChoiceHandler onChoice)
    : properties_(std::move(properties)), onPress_(std::move(onPress)), onChoice_(std::move(onChoice)) {}

std::unique_ptr<StatusNotifierItem> StatusNotifierItem::Register(const StatusNotifierProperties& properties,
                                                                 PressHandler onPress,
                                                                 StatusNotifierMenu::ChoiceHandler onChoice) {
  std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem(properties, std::move(onPress), std::move(onChoice)));
  if (!item->Start()) return nullptr;
  return item;
}

bool StatusNotifierItem::Start() {
  // GLib finds the same bus (the variable, then the runtime folder's), and
  // with one of them there it never starts a bus of its own.
  if (SessionBusAddress().empty() || !ItemInterface()) return false;
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!connection_) return false;
  // A desktop whose bus goes away does not end the program.
  g_dbus_connection_set_exit_on_close(connection_, FALSE);

  // A watcher alone shows nothing: it needs a host of items (a panel).
  GVariant* reply = Call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", g_variant_new("(s)", kWatcherName), "(b)");
  gboolean watcher = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &watcher);
    g_variant_unref(reply);
  }
  if (!watcher) return false;
  reply = Call(connection_, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
               g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"), "(v)");
  if (reply) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    bool noHost = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && !g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    if (noHost) return false;
  }

  static int serial = 0;
  busName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  constexpr guint32 kDoNotQueue = 4;
  constexpr guint32 kPrimaryOwner = 1;
  reply = Call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
               g_variant_new("(su)", busName_.c_str(), kDoNotQueue), "(u)");
  guint32 owned = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &owned);
    g_variant_unref(reply);
  }
  if (owned != kPrimaryOwner) return false;
  ownsName_ = true;

  static const GDBusInterfaceVTable vtable = {&StatusNotifierItem::OnMethod, &StatusNotifierItem::OnGetProperty,
                                              nullptr, {}};
  objectId_ = g_dbus_connection_register_object(connection_, kItemPath, ItemInterface(), &vtable, this, nullptr, nullptr);
  if (!objectId_) return false;
  if (!properties_.menu.empty()) {
    menu_ = std::make_unique<StatusNotifierMenu>(kMenuPath, properties_.menu, [this](unsigned command) {
      if (onChoice_) onChoice_(command);
    });
    // The library exports the menu once GLib hands it the bus, from the main
    // loop: let that happen before a panel hears of the item and reads it.
    for (int turn = 0; turn < 20 && g_main_context_iteration(nullptr, FALSE); ++turn) {
    }
  }
  reply = Call(connection_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
               g_variant_new("(s)", busName_.c_str()), "()");
  if (!reply) return false;
  g_variant_unref(reply);
  // A desktop's panel that starts again (a new watcher) learns of us anew.
  watcherSubscription_ = g_dbus_connection_signal_subscribe(
      connection_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
      kWatcherName, G_DBUS_SIGNAL_FLAGS_NONE, &StatusNotifierItem::OnWatcherOwner, this, nullptr);
  return true;
}

StatusNotifierItem::~StatusNotifierItem() {
  if (!connection_) return;
  menu_.reset();
  if (watcherSubscription_) g_dbus_connection_signal_unsubscribe(connection_, watcherSubscription_);
  if (objectId_) g_dbus_connection_unregister_object(connection_, objectId_);
  if (ownsName_) {
    g_dbus_connection_call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "ReleaseName", g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
                           kCallTimeoutMs, nullptr, nullptr, nullptr);
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }
  g_object_unref(connection_);
}

void StatusNotifierItem::RegisterAgain() {
  g_dbus_connection_call(connection_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                         kCallTimeoutMs, nullptr, nullptr, nullptr);
}

void StatusNotifierItem::OnWatcherOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant* parameters, gpointer self) {
  const gchar* name = nullptr;
  const gchar* oldOwner = nullptr;
  const gchar* newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
  if (newOwner && *newOwner) static_cast<StatusNotifierItem*>(self)->RegisterAgain();
}

void StatusNotifierItem::OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  std::string name = method;
  gint32 x = 0, y = 0;
  if (name == "Activate" || name == "ContextMenu" || name == "SecondaryActivate")
    g_variant_get(parameters, "(ii)", &x, &y);
  // Answered first: what the press starts (a menu) runs in our own loop.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (name == "Activate") self->onPress_(StatusNotifierPress::Activate, x, y);
  if (name == "ContextMenu") self->onPress_(StatusNotifierPress::ContextMenu, x, y);
}

GVariant* StatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                            const gchar* name, GError**, gpointer data) {
  return static_cast<StatusNotifierItem*>(data)->Property(name);
}

GVariant* StatusNotifierItem::Property(const char* name) const {
  std::string n = name;
  if (n == "Category") return g_variant_new_string("ApplicationStatus");
  if (n == "Id") return g_variant_new_string(properties_.id.c_str());
  if (n == "Title") return g_variant_new_string(properties_.title.c_str());
  if (n == "Status") return g_variant_new_string("Active");
  if (n == "WindowId") return g_variant_new_int32(static_cast<gint32>(properties_.windowId));
  if (n == "IconPixmap") return Pixmaps(properties_.pixmaps);
  if (n == "OverlayIconPixmap" || n == "AttentionIconPixmap") return Pixmaps({});
  if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (n == "Menu") return g_variant_new_object_path(menu_ ? menu_->ObjectPath().c_str() : "/");
  if (n == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", Pixmaps({}), properties_.tip.c_str(), "");
  return g_variant_new_string("");  // the icon, overlay and attention names: none, the pixmaps say it
}

}  // namespace host
