// When a view ends its web process for not answering. A page spinning in its
// own script holds its process, and with it every page asked for after it in
// the view: such a process is ended, and the next page gets a new one. But
// once per page asked for: a new process slow to answer on a busy machine is
// not hung, and ending it again and again would never let the page load.
#pragma once

namespace browser::webkit {

class HungProcessGuard {
 public:
  // The program asked for a page (not the view trying again by itself).
  void PageAsked() { ended_ = false; }
  // True when a process that answers so (`responsive`) is to be ended now.
  bool ShouldEnd(bool responsive) {
    if (responsive || ended_) return false;
    ended_ = true;
    return true;
  }
  bool EndedForThisPage() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace browser::webkit
