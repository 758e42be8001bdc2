// The steps from exec to the login page's first frame, one line each in the
// player's log (and on stderr) with CLOCK_MONOTONIC, when VELNARIQUORLETH_TRACE_PAINT is set (as
// the host's first-paint line): what the desktop benchmark's trace reads.
#pragma once

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "log/player_log.h"

namespace host {

inline bool Tracing() {
  static const bool on = std::getenv("VELNARIQUORLETH_TRACE_PAINT") != nullptr;
  return on;
}

inline void TraceStep(const char* step, const char* detail = "") {
  if (!Tracing()) return;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[512];
  std::snprintf(line, sizeof line, "trace %s%s%s at %.6f", step, *detail ? " " : "", detail,
                static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9);
  SayToPlayerLog(line);
}

}  // namespace host
