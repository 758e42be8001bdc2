// The framework attaches its object to a new window from a computer-based
// training hook: the hook sees the window's handle before its first message.
#include "platform/user/creation_hook.h"

#include <cstring>
#include <utility>

namespace user {
namespace {

struct PendingCreation {
  CreationHook hook;
  HHOOK installed = nullptr;
};

PendingCreation& Pending() {
  static thread_local PendingCreation pending;
  return pending;
}

// The input method's windows come into being beside the first top-level
// window of a thread; they are never the window being created.
bool IsInputMethodWindow(HWND hwnd) {
  char name[32] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  return _stricmp(name, "IME") == 0 || _stricmp(name, "MSCTFIME UI") == 0;
}

LRESULT CALLBACK OnComputerBasedTraining(int code, WPARAM wParam, LPARAM lParam) {
  PendingCreation& pending = Pending();
  if (code == HCBT_CREATEWND && pending.hook) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    if (!IsInputMethodWindow(hwnd)) {
      CreationHook run = std::exchange(pending.hook, nullptr);
      run(hwnd);
    }
  }
  return ::CallNextHookEx(pending.installed, code, wParam, lParam);
}

}  // namespace

void SetCreationHook(CreationHook hook) {
  PendingCreation& pending = Pending();
  pending.hook = std::move(hook);
  if (pending.hook && !pending.installed) {
    pending.installed = ::SetWindowsHookExA(WH_CBT, &OnComputerBasedTraining, nullptr, ::GetCurrentThreadId());
  } else if (!pending.hook && pending.installed) {
    ::UnhookWindowsHookEx(pending.installed);
    pending.installed = nullptr;
  }
}

}  // namespace user
