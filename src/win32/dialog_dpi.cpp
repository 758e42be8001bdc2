#include "platform/user/dialog_manager.h"

namespace user {

void KeepDialogLayoutOnDpiChange(HWND dialog) {
  // Windows 10 1703 and later; looked up, so the program still starts on a
  // platform without it (Wine 8 has none).
  using SetBehavior = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto set = user32 ? reinterpret_cast<SetBehavior>(
                          reinterpret_cast<void*>(::GetProcAddress(user32, "SetDialogDpiChangeBehavior")))
                    : nullptr;
  if (set) set(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

}  // namespace user
