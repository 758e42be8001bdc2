// The settings of the launcher's views.
#include <webkit2/webkit2.h>

#include <cstring>

#include "browser/engine/webkit/module/webkit_context.h"
#include "platform/host/gtk/render_node.h"

namespace browser::webkit {
namespace {

// WebKit warns that it draws without GL when GTK has none, which is what
// we chose: that line is dropped, every other goes on.
constexpr char kChosenWarning[] = "Disabled hardware acceleration because GTK failed to initialize GL";

void DropChosenWarning() {
  g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING,
                    [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
                      if (message && std::strncmp(message, kChosenWarning, sizeof kChosenWarning - 1) == 0) return;
                      g_log_default_handler(domain, level, message, nullptr);
                    },
                    nullptr);
}

}  // namespace

WebKitSettings* SharedSettings() {
  static WebKitSettings* settings = [] {
    // The settings' construction is where WebKit says so.
    if (!host::HasRenderNode()) DropChosenWarning();
    WebKitSettings* s = webkit_settings_new();
    // Without a GPU, compositing goes through emulated GL: seconds of shader
    // compiling before a page's first frame and a hundred MiB more, for the
    // pixels that drawing on the processor gives.
    if (!host::HasRenderNode())
      webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // The views only ever go forward (login, lobby, game; back to the login
    // page is a new load): pages kept for going back would only hold memory,
    // a game page's canvases among it, trip after trip.
    webkit_settings_set_enable_page_cache(s, FALSE);
    // Neither window goes full screen for a page: the page is told so (its
    // request fails) rather than shown full screen inside our window.
    webkit_settings_set_enable_fullscreen(s, FALSE);
    return s;
  }();
  return settings;
}

}  // namespace browser::webkit
