#include "platform/host/gtk/first_frame.h"

#include <glib.h>

#include <map>
#include <utility>

namespace host {
namespace {

// Long enough for a first frame on a loaded machine: work that runs before
// it would only hold it up further.
constexpr guint kLongestWaitMs = 5000;

struct Waiting {
  std::map<FirstFrameWait, std::function<void()>> work;
  FirstFrameWait next = 1;
  bool painted = false;
  guint runSource = 0;
  guint fallbackSource = 0;
};

Waiting& State() {
  static Waiting state;
  return state;
}

gboolean RunWaiting(gpointer) {
  Waiting& s = State();
  s.runSource = 0;
  // Each piece is taken out before it runs: it may add or cancel others.
  while (!s.work.empty()) {
    auto it = s.work.begin();
    std::function<void()> work = std::move(it->second);
    s.work.erase(it);
    work();
  }
  return G_SOURCE_REMOVE;
}

void ScheduleRun() {
  Waiting& s = State();
  if (!s.runSource) s.runSource = g_idle_add(&RunWaiting, nullptr);
}

}  // namespace

FirstFrameWait AfterFirstFrame(std::function<void()> work) {
  Waiting& s = State();
  FirstFrameWait id = s.next++;
  s.work.emplace(id, std::move(work));
  if (s.painted) {
    ScheduleRun();
  } else if (!s.fallbackSource) {
    s.fallbackSource = g_timeout_add(kLongestWaitMs, [](gpointer) -> gboolean {
      State().fallbackSource = 0;
      FirstFramePainted();
      return G_SOURCE_REMOVE;
    }, nullptr);
  }
  return id;
}

void CancelAfterFirstFrame(FirstFrameWait wait) { State().work.erase(wait); }

void FirstFramePainted() {
  Waiting& s = State();
  s.painted = true;
  if (s.fallbackSource) {
    g_source_remove(s.fallbackSource);
    s.fallbackSource = 0;
  }
  if (!s.work.empty()) ScheduleRun();
}

}  // namespace host
