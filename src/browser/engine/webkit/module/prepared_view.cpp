#include "browser/engine/webkit/module/prepared_view.h"

#include <utility>

#include "platform/host/gtk/start_trace.h"

namespace browser::webkit {
namespace {

struct Prepared {
  ViewParts parts;
  guintptr made = 0;  // how many were made: which one `parts` is
  gulong ended = 0;   // the handler that drops the view when its process ends
  guint making = 0;   // the main loop's source that makes one
};

// Never destroyed: a view must not be ended after GTK at the process's exit.
Prepared& State() {
  static Prepared& state = *new Prepared;
  return state;
}

ViewParts Release() {
  Prepared& s = State();
  if (s.ended) g_signal_handler_disconnect(s.parts.view(), s.ended);
  s.ended = 0;
  return std::move(s.parts);
}

// A view whose process ended before it was taken is dropped, from the main
// loop (not inside its own signal), unless it has been taken meanwhile.
void OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer which) {
  g_idle_add(
      [](gpointer dead) -> gboolean {
        Prepared& s = State();
        if (s.parts && s.made == reinterpret_cast<guintptr>(dead)) Release();  // the parts handed back end here
        return G_SOURCE_REMOVE;
      },
      which);
}

gboolean Make(gpointer) {
  Prepared& s = State();
  s.making = 0;
  if (s.parts) return G_SOURCE_REMOVE;
  s.parts = ViewParts::New();
  ++s.made;
  s.ended = g_signal_connect(s.parts.view(), "web-process-terminated", G_CALLBACK(&OnProcessEnded),
                             reinterpret_cast<gpointer>(s.made));
  // A view out of any window starts its process with its first load.
  webkit_web_view_load_uri(s.parts.view(), "about:blank");
  host::TraceStep("view made ahead");
  return G_SOURCE_REMOVE;
}

}  // namespace

void PrepareView() {
  Prepared& s = State();
  if (s.parts || s.making) return;
  s.making = g_idle_add_full(G_PRIORITY_LOW, &Make, nullptr, nullptr);
}

ViewParts TakeView() {
  Prepared& s = State();
  if (s.making) g_source_remove(s.making);
  s.making = 0;
  if (s.parts) return Release();
  return ViewParts::New();
}

}  // namespace browser::webkit
