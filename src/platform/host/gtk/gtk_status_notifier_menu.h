// A notification icon's menu as com.canonical.dbusmenu, the way panels that
// show a StatusNotifierItem's menu themselves read it, exported with
// libdbusmenu-glib on the process's session bus connection.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _DbusmenuServer DbusmenuServer;

namespace host {

struct StatusNotifierMenuItem {
  unsigned command = 0;  // what a choice of it reports
  std::string label;     // UTF-8, "_" before an access key
  bool separator = false;
  bool enabled = true;
};

class StatusNotifierMenu {
 public:
  using ChoiceHandler = std::function<void(unsigned command)>;

  // Exported at `objectPath` on the session bus once the bus is had (GLib's
  // shared connection, which the item's name must be on too).
  StatusNotifierMenu(const std::string& objectPath, const std::vector<StatusNotifierMenuItem>& items,
                     ChoiceHandler onChoice);
  ~StatusNotifierMenu();
  StatusNotifierMenu(const StatusNotifierMenu&) = delete;
  StatusNotifierMenu& operator=(const StatusNotifierMenu&) = delete;

  const std::string& ObjectPath() const { return objectPath_; }

 private:
  std::string objectPath_;
  ChoiceHandler onChoice_;
  DbusmenuServer* server_ = nullptr;
};

}  // namespace host
