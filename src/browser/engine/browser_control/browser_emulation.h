// How the platform's control shows pages for this program. Without a word
// from the program it renders as Internet Explorer 7 did; the program asks,
// for its own executable's name under the player's own key (HKCU, no
// administrator rights needed), for Internet Explorer 11's edge mode, and
// for navigations without the click sound, for this process alone.
#pragma once

#include <optional>
#include <string>

#include "win32/windows_api.h"

namespace browser::control {

// Internet Explorer 11, edge mode, whatever the page's DOCTYPE.
inline constexpr DWORD kEdgeMode = 11001;
inline constexpr wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// The executable's name as the installer puts it, whose uninstaller removes
// the mode's value for that name.
inline constexpr wchar_t kInstalledProgramName[] = L"velnariquorleth.exe";

// The edge mode for a program's name, asked before the first control is
// made and held while the object lives. The installed name keeps its value
// afterwards (the uninstaller removes it); any other (a renamed copy, a
// test's program) is one no uninstaller knows: what this run wrote for it
// goes with the object, and a mode asked for before comes back.
class EdgeModeForProgram {
 public:
  explicit EdgeModeForProgram(std::wstring programName);
  ~EdgeModeForProgram();
  EdgeModeForProgram(const EdgeModeForProgram&) = delete;
  EdgeModeForProgram& operator=(const EdgeModeForProgram&) = delete;

  // False when the mode could not be set: pages show as an old Internet
  // Explorer did.
  bool Set() const { return set_; }

 private:
  std::wstring name_;
  bool set_ = false;
  bool takeBack_ = false;  // written by this run for a name no uninstaller removes
  std::optional<DWORD> previous_;  // the mode another value asked for before
};

// The executable's file name, as the mode is keyed by it.
std::wstring ProgramFileName();

}  // namespace browser::control
