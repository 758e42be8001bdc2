#include "browser/engine/browser_control/browser_emulation.h"

#include <urlmon.h>

namespace browser::control {

std::wstring ProgramFileName() {
  wchar_t path[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring full(path, n);
  std::size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

// Written only when it is not already so, so a start writes nothing twice.
bool UseEdgeModeForThisProgram() {
  ::CoInternetSetFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS, SET_FEATURE_ON_PROCESS, TRUE);
  std::wstring name = ProgramFileName();
  if (name.empty()) return false;
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  DWORD mode = 0, type = 0, size = sizeof mode;
  bool set = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&mode), &size) ==
                 ERROR_SUCCESS &&
             type == REG_DWORD && mode == kEdgeMode;
  if (!set) {
    mode = kEdgeMode;
    set = ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof mode) ==
          ERROR_SUCCESS;
  }
  ::RegCloseKey(key);
  return set;
}

}  // namespace browser::control
