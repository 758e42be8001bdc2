// What a view shows when the browser engine itself could not be loaded (no
// page can be shown, not even the engine's own fault page): the reason, in
// the fault page's look and the launcher's language.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace browser::webkit {

// A new, shown widget (a floating reference) saying that `reason` kept the
// engine from loading.
GtkWidget* NewMissingEngineNotice(const std::string& reason);

}  // namespace browser::webkit
