// A process that a signal ends says so on standard error and in the player's
// log: one line naming the signal, written from the handler, then the
// signal's own ending (exit status and core as without the handler).
#pragma once

namespace kernel {
void ReportFatalSignals();
}  // namespace kernel
