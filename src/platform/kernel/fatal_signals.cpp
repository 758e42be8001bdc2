#include "platform/kernel/fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "log/player_log.h"

namespace kernel {
namespace {

struct FatalSignal {
  int number;
  const char* text;  // "SIGSEGV (invalid memory access)"
};

// Every signal whose default is to end the process, but SIGKILL (cannot be
// caught), SIGUSR1 (the browser engine's collector takes it over and warns
// when it finds a handler there) and the real-time signals (none is sent to
// us; glibc keeps the first ones for itself).
constexpr FatalSignal kFatal[] = {
    {SIGSEGV, "SIGSEGV (invalid memory access)"},
    {SIGBUS, "SIGBUS (bus error)"},
    {SIGILL, "SIGILL (illegal instruction)"},
    {SIGFPE, "SIGFPE (arithmetic fault)"},
    {SIGABRT, "SIGABRT (aborted)"},
    {SIGTRAP, "SIGTRAP (trap)"},
    {SIGSYS, "SIGSYS (bad system call)"},
    {SIGPIPE, "SIGPIPE (write to a closed pipe or socket)"},
    {SIGTERM, "SIGTERM (asked to end)"},
    {SIGINT, "SIGINT (interrupted)"},
    {SIGHUP, "SIGHUP (hang-up)"},
    {SIGQUIT, "SIGQUIT (quit)"},
    {SIGXCPU, "SIGXCPU (processor time limit)"},
    {SIGXFSZ, "SIGXFSZ (file size limit)"},
    {SIGALRM, "SIGALRM (alarm)"},
    {SIGVTALRM, "SIGVTALRM (virtual alarm)"},
    {SIGPROF, "SIGPROF (profiling timer)"},
    {SIGIO, "SIGIO (input or output possible)"},
    {SIGPWR, "SIGPWR (power failure)"},
    {SIGSTKFLT, "SIGSTKFLT (stack fault)"},
    {SIGUSR2, "SIGUSR2 (user signal 2)"},
};

void OnFatalSignal(int number) {
  // Only async-signal-safe calls from here on: write, sigaction, raise.
  const char* text = "an unknown signal";
  for (const FatalSignal& s : kFatal)
    if (s.number == number) text = s.text;
  static constexpr char kEnded[] = "ended by signal ";
  char line[sizeof kEnded + 64] = {};
  std::memcpy(line, kEnded, sizeof kEnded - 1);
  std::strncpy(line + sizeof kEnded - 1, text, sizeof line - sizeof kEnded);
  player_log::SayWhileEnding(line);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Returning from a fault would run the faulting instruction again, now
  // with the default action; a sent signal needs sending again.
  raise(number);
}

}  // namespace

void ReportFatalSignals() {
  // A stack overflow leaves no stack for the handler: it gets one of its own.
  static char alternate[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate;
  stack.ss_size = sizeof alternate;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const FatalSignal& s : kFatal) {
    struct sigaction old {};
    // A signal ignored by whoever started us stays ignored.
    if (sigaction(s.number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(s.number, &action, nullptr);
  }
}

}  // namespace kernel
