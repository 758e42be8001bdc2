// When a view ends its web process for not answering. A page spinning in its
// own script holds its process, and with it every page asked for after it in
// the view: such a process is ended, and the next page gets a new one. A
// process counts as hung only once it has not answered for kHungMs (one that
// is slow on a busy machine catches up sooner), and it is ended at most once
// per page asked for, so that ending processes never keeps a page away.
#pragma once

#include <cstdint>

namespace browser::webkit {

class HungProcessGuard {
 public:
  static constexpr std::int64_t kHungMs = 10'000;

  // The program asked for a page (not the view trying again by itself).
  void PageAsked() { ended_ = false; }
  // What the engine last said of the process.
  void Answering(bool responsive, std::int64_t nowMs) {
    if (responsive) silentSince_ = -1;
    else if (silentSince_ < 0) silentSince_ = nowMs;
  }
  // When the process is to be ended: -1 never (it answers, or one was
  // ended for this page already), else the time it counts as hung from.
  std::int64_t EndAt() const { return silentSince_ < 0 || ended_ ? -1 : silentSince_ + kHungMs; }
  void Ended() {
    ended_ = true;
    silentSince_ = -1;  // the next process starts afresh
  }

 private:
  bool ended_ = false;
  std::int64_t silentSince_ = -1;
};

}  // namespace browser::webkit
