// What a web view is made of: the view, in the shared session and settings,
// and its content manager, whose script in a world of our own reports each
// frame's commit and load on kFrameChannel (the UI process does not see
// them). Owned together, made and ended together.
#pragma once

#include <webkit2/webkit2.h>

namespace browser::webkit {

inline constexpr char kFrameChannel[] = "frameEvents";

class ViewParts {
 public:
  // A new view; its web process starts at once.
  static ViewParts New();
  ViewParts() = default;
  ViewParts(ViewParts&& other) noexcept;
  ViewParts& operator=(ViewParts&& other) noexcept;
  ViewParts(const ViewParts&) = delete;
  ViewParts& operator=(const ViewParts&) = delete;
  ~ViewParts();

  explicit operator bool() const { return view_ != nullptr; }
  WebKitWebView* view() const { return view_; }
  WebKitUserContentManager* content() const { return content_; }

 private:
  void End();

  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace browser::webkit
