// Which frame to blame when WebKit ends the web process of a page it shows.
// WebKit ends a page's process when one of its frames is redirected to a
// local file, before any rule of ours is asked (the frame's redirect never
// reaches the policy decision): a third-party frame would take the login
// page with it, again at each reload. The frames' navigations let go since
// the top page committed, and not seen committing, are the suspects: when
// the process ends while there are any, they are blamed, and never loaded in
// the view again (the exact address where the frame is of the top page's
// own site, its whole site where it is another's), so the page comes back
// without them, at no cost to its own reloads.
#pragma once

#include <string>
#include <vector>

#include "browser/engine/page_rules/page_rules.h"
#include "browser/web_address.h"

namespace browser::webkit {

class FrameSuspects {
 public:
  // A page with more frames on their way at once keeps the latest.
  static constexpr std::size_t kKept = 64;

  // A navigation was let go, of the top page or of a frame (the decision
  // does not say which); only a web address can be redirected.
  void Navigating(const std::string& url) {
    if (!IsWebAddress(url)) return;
    if (pending_.size() == kKept) pending_.erase(pending_.begin());
    pending_.push_back(url);
  }
  // The top page started loading `url`: that navigation was the top page's.
  void TopPageStarted(const std::string& url) { std::erase(pending_, url); }
  // The top page committed a document: the frames of the one before are gone.
  void TopPageCommitted() { pending_.clear(); }
  void FrameCommitted(const std::string& url) { std::erase(pending_, url); }

  // The process ended while `topUrl` was shown: the suspects, now refused;
  // empty when no frame was on its way.
  std::vector<std::string> Blame(const std::string& topUrl) {
    std::vector<std::string> blamed = std::move(pending_);
    pending_.clear();
    for (const std::string& url : blamed) (page_rules::IsOfOrigin(url, topUrl) ? refusedUrls_ : refusedSites_).push_back(url);
    return blamed;
  }

  // Whether a navigation to `url` is refused.
  bool Refused(const std::string& url) const {
    for (const std::string& refused : refusedUrls_)
      if (url == refused) return true;
    for (const std::string& site : refusedSites_)
      if (page_rules::IsOfOrigin(url, site)) return true;
    return false;
  }

 private:
  std::vector<std::string> pending_;
  std::vector<std::string> refusedUrls_;
  std::vector<std::string> refusedSites_;  // any address of each site
};

}  // namespace browser::webkit
