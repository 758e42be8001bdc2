#include "browser/engine/webkit/module/view_parts.h"

#include <utility>

#include "browser/engine/webkit/module/webkit_context.h"

namespace browser::webkit {
namespace {

// Our scripts and their messages live apart from the page's own scripts, so
// a page cannot speak for its frames.
constexpr char kWorld[] = "velnariquorleth";

// Frames report from inside, as the UI process does not see their loads:
// committed at document start, complete at their load event. The top page is
// reported by load-changed.
constexpr char kFrameScript[] = R"(
(function () {
  if (window === window.top) return;
  function post(kind) {
    try { window.webkit.messageHandlers.frameEvents.postMessage(kind + ' ' + location.href); } catch (e) {}
  }
  post('commit');
  if (document.readyState === 'complete') post('complete');
  else window.addEventListener('load', function () { post('complete'); });
})();
)";

}  // namespace

ViewParts ViewParts::New() {
  ViewParts parts;
  parts.content_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_in_world(parts.content_, kFrameChannel, kWorld);
  WebKitUserScript* script =
      webkit_user_script_new_for_world(kFrameScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(parts.content_, script);
  webkit_user_script_unref(script);
  WebKitSettings* settings = SharedSettings();  // before the context starts any process
  parts.view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(), "settings",
                                             settings, "user-content-manager", parts.content_, nullptr));
  g_object_ref_sink(parts.view_);
  return parts;
}

ViewParts::ViewParts(ViewParts&& other) noexcept
    : content_(std::exchange(other.content_, nullptr)), view_(std::exchange(other.view_, nullptr)) {}

ViewParts& ViewParts::operator=(ViewParts&& other) noexcept {
  if (this != &other) {
    End();
    content_ = std::exchange(other.content_, nullptr);
    view_ = std::exchange(other.view_, nullptr);
  }
  return *this;
}

ViewParts::~ViewParts() { End(); }

// The view's web process ends with it, at once: a page that spins in its
// script would not hear that its view closed, and would go on (at full
// processor, for seconds after the launcher itself has ended).
void ViewParts::End() {
  if (view_) {
    webkit_web_view_stop_loading(view_);
    webkit_web_view_terminate_web_process(view_);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    view_ = nullptr;
  }
  if (content_) {
    g_object_unref(content_);
    content_ = nullptr;
  }
}

}  // namespace browser::webkit
