// A notification icon as a StatusNotifierItem: our own object on a session
// bus connection of its own, registered with the desktop's
// org.kde.StatusNotifierWatcher.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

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
};

// The host's press on the item, at screen coordinates of the device.
enum class StatusNotifierPress { Activate, ContextMenu };

class StatusNotifierItem {
 public:
  using PressHandler = std::function<void(StatusNotifierPress, int x, int y)>;

  // The item, registered; nullptr when no session bus, no watcher or no host
  // of items is there, or the watcher refused it.
  static std::unique_ptr<StatusNotifierItem> Register(const StatusNotifierProperties& properties, PressHandler onPress);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

 private:
  StatusNotifierItem(StatusNotifierProperties properties, PressHandler onPress);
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
  std::string busName_;
  GDBusConnection* connection_ = nullptr;
  guint objectId_ = 0;
  guint watcherSubscription_ = 0;
};

}  // namespace host
