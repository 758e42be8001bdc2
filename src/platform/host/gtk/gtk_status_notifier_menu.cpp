/*
 * Builds a one-level libdbusmenu tree from the items at construction and turns each later
 * activation into a call of the choice handler with that item's command. The signal connections
 * hold the address of a member, so the destructor cuts them before it lets the server go.
 */
#include "platform/host/gtk/gtk_status_notifier_menu.h"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

namespace host {
namespace {

constexpr const char* kCommandKey = "velnariquorleth-command";

// The command is stored as the pointer value itself, with nothing to free: an item with command 7
// calls the handler with 7.
void OnActivated(DbusmenuMenuitem* item, guint, gpointer data) {
  auto* onChoice = static_cast<StatusNotifierMenu::ChoiceHandler*>(data);
  (*onChoice)(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey)));
}

}  // namespace

StatusNotifierMenu::StatusNotifierMenu(const std::string& objectPath,
                                       const std::vector<StatusNotifierMenuItem>& items, ChoiceHandler onChoice)
    : objectPath_(objectPath), onChoice_(std::move(onChoice)) {
  server_ = dbusmenu_server_new(objectPath_.c_str());
  DbusmenuMenuitem* root = dbusmenu_menuitem_new();
  for (const StatusNotifierMenuItem& i : items) {
    DbusmenuMenuitem* item = dbusmenu_menuitem_new();
    if (i.separator) {
      dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
    } else {
      dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, i.label.c_str());
      dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED, i.enabled);
      g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(i.command));
      // The member's address, not the moved-from parameter's; the destructor finds the connections
      // by it.
      g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(OnActivated), &onChoice_);
    }
    dbusmenu_menuitem_child_append(root, item);
    // The root holds its own reference now.
    g_object_unref(item);
  }
  dbusmenu_server_set_root(server_, root);
  g_object_unref(root);
}

StatusNotifierMenu::~StatusNotifierMenu() {
  if (!server_) return;
  // The items' handlers point into this object: none may run after it.
  GValue value = G_VALUE_INIT;
  g_value_init(&value, G_TYPE_OBJECT);
  g_object_get_property(G_OBJECT(server_), DBUSMENU_SERVER_PROP_ROOT_NODE, &value);
  if (auto* root = static_cast<DbusmenuMenuitem*>(g_value_get_object(&value))) {
    // Direct children suffice, as the constructor nests none; a separator has no connection to
    // cut.
    for (GList* child = dbusmenu_menuitem_get_children(root); child; child = child->next)
      g_signal_handlers_disconnect_by_data(child->data, &onChoice_);
  }
  // Drops the reference the value held on the root.
  g_value_unset(&value);
  g_object_unref(server_);
}

}  // namespace host
