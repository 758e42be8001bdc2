/*
 * Sets edge mode in the registry under a program's file name and takes it back when the object
 * goes, unless the name is the installed program's. The constructor reads the present value first
 * and records what the destructor has to undo, so the object must live as long as the mode is
 * needed.
 */
#include "browser/engine/browser_control/browser_emulation.h"

#include <urlmon.h>

#include <utility>

namespace browser::control {

std::wstring ProgramFileName() {
  wchar_t path[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A return of MAX_PATH means the path was cut short. The empty name given instead makes the
  // constructor leave the registry alone.
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring full(path, n);
  std::size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

namespace {

// File names compare without regard to case, as the platform's do.
bool IsInstalledName(const std::wstring& name) {
  return ::CompareStringOrdinal(name.c_str(), -1, kInstalledProgramName, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

// Written only when it is not already so, so a start writes nothing twice.
EdgeModeForProgram::EdgeModeForProgram(std::wstring programName) : name_(std::move(programName)) {
  ::CoInternetSetFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS, SET_FEATURE_ON_PROCESS, TRUE);
  if (name_.empty()) return;
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  DWORD found = 0, type = 0, size = sizeof found;
  LONG status = ::RegQueryValueExW(key, name_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&found), &size);
  bool wasMode = status == ERROR_SUCCESS && type == REG_DWORD && found == kEdgeMode;
  set_ = wasMode;
  if (!wasMode) {
    DWORD mode = kEdgeMode;
    set_ = ::RegSetValueExW(key, name_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof mode) ==
           ERROR_SUCCESS;
    // Only a value written here is taken back. A DWORD found before, say 9000, is kept for the
    // destructor to restore; without one the destructor deletes the value.
    if (set_ && !IsInstalledName(name_)) {
      takeBack_ = true;
      if (status == ERROR_SUCCESS && type == REG_DWORD) previous_ = found;
    }
  }
  ::RegCloseKey(key);
}

EdgeModeForProgram::~EdgeModeForProgram() {
  if (!takeBack_) return;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kBrowserEmulationKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  if (previous_)
    ::RegSetValueExW(key, name_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*previous_), sizeof *previous_);
  else
    ::RegDeleteValueW(key, name_.c_str());
  ::RegCloseKey(key);
}

}  // namespace browser::control
