#include "win32/crash_report.h"

#include <csignal>
#include <cstdint>
#include <cstring>

#include "log/player_log.h"
#include "win32/windows_api.h"

namespace win32 {
namespace {

struct KnownException {
  DWORD code;
  const char* text;
};

constexpr KnownException kKnown[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "division by zero"},
    {EXCEPTION_IN_PAGE_ERROR, "a page that could not be read in"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "misaligned data"},
    {0xC0000409, "a buffer overrun the program stopped"},  // STATUS_STACK_BUFFER_OVERRUN
    {0xE06D7363, "an uncaught C++ exception"},
};

// Hexadecimal digits of `value`, `digits` of them, at `out`.
char* Hex(std::uint64_t value, int digits, char* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
  return out + digits;
}

char* Append(char* at, const char* end, const char* text) {
  while (*text && at < end) *at++ = *text++;
  return at;
}

// Runs in the thread that failed, with the heap perhaps broken: a line made
// in place, written without allocating.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  char line[160] = {};
  char* end = line + sizeof line - 1;
  const EXCEPTION_RECORD* record = exception ? exception->ExceptionRecord : nullptr;
  DWORD code = record ? record->ExceptionCode : 0;
  char* at = Append(line, end, "ended by an unhandled exception 0x");
  at = Hex(code, 8, at);
  const char* text = "an exception";
  for (const KnownException& k : kKnown)
    if (k.code == code) text = k.text;
  at = Append(at, end, " (");
  at = Append(at, end, text);
  at = Append(at, end, ") at 0x");
  at = Hex(reinterpret_cast<std::uintptr_t>(record ? record->ExceptionAddress : nullptr), 16, at);
  *at = 0;
  player_log::SayWhileEnding(line);
  return EXCEPTION_CONTINUE_SEARCH;
}

// abort(): an uncaught C++ exception or a failed check, which the C runtime
// ends with an exit code rather than an exception.
void OnAbort(int) {
  player_log::SayWhileEnding("ended by abort (an uncaught exception or a failed check)");
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

}  // namespace

void ReportCrashes() {
  ::SetUnhandledExceptionFilter(&OnUnhandledException);
  std::signal(SIGABRT, &OnAbort);
}

}  // namespace win32
