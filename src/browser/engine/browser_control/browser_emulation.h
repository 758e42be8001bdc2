// How the platform's control shows pages for this program. Without a word
// from the program it renders as Internet Explorer 7 did; the program asks,
// for its own executable's name under the player's own key (HKCU, no
// administrator rights needed), for Internet Explorer 11's edge mode, and
// for navigations without the click sound, for this process alone.
#pragma once

#include <string>

#include "win32/windows_api.h"

namespace browser::control {

// Internet Explorer 11, edge mode, whatever the page's DOCTYPE.
inline constexpr DWORD kEdgeMode = 11001;
inline constexpr wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

// Before the first control is made; false when the mode could not be set.
bool UseEdgeModeForThisProgram();
// The executable's file name, as the mode is keyed by it.
std::wstring ProgramFileName();

}  // namespace browser::control
