// A notification icon as a StatusNotifierItem: our own object and bus name
// on the session bus, registered with the desktop's
// org.kde.StatusNotifierWatcher, with its menu as com.canonical.dbusmenu for
// the panels that show it themselves (they never call ContextMenu).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/host/gtk/gtk_status_notifier_menu.h"

namespace host {

struct StatusNotifierPixmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> argb;  // A, R, G, B bytes a pixel, rows top-down
};

struct StatusNotifierProperties {
  std::string id;     // stable across runs: the program's name
  std::string title;  // the application's name, for the desktop's lists
  std::string tip;    // empty: no tooltip
  unsigned windowId = 0;
  std::vector<StatusNotifierPixmap> pixmaps;
  std::vector<StatusNotifierMenuItem> menu;  // empty: none is exported
};

// The host's press on the item, at screen coordinates of the device.
enum class StatusNotifierPress { Activate, ContextMenu };

class StatusNotifierItem {
 public:
  using PressHandler = std::function<void(StatusNotifierPress, int x, int y)>;

  // The item, registered; nullptr when no session bus, no watcher or no host
  // of items is there, the watcher refused it, or another item of ours is
  // registered (one item a process: the menu library exports on the shared
  // connection, so the item's object is there at its one usual path).
  static std::unique_ptr<StatusNotifierItem> Register(const StatusNotifierProperties& properties, PressHandler onPress,
                                                      StatusNotifierMenu::ChoiceHandler onChoice);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

 private:
  StatusNotifierItem(StatusNotifierProperties properties, PressHandler onPress,
                     StatusNotifierMenu::ChoiceHandler onChoice);
  bool Start();
  void RegisterAgain();
  GVariant* Property(const char* name) const;

  static void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                                 GError** error, gpointer self);
  static void OnWatcherOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer self);

  StatusNotifierProperties properties_;
  PressHandler onPress_;
  StatusNotifierMenu::ChoiceHandler onChoice_;
  std::unique_ptr<StatusNotifierMenu> menu_;
  std::string busName_;
  bool ownsName_ = false;
  GDBusConnection* connection_ = nullptr;
  guint objectId_ = 0;
  guint watcherSubscription_ = 0;
};

}  // namespace host
