// Whether a setting's text is a web address the program may show: the same
// answer on both platforms, from the URL syntax alone.
#pragma once

#include <string>

#include "settings/settings.h"

namespace settings {

// An absolute http or https URL (the scheme in any case) with a host, an
// optional port of at most 65535, sound "%" escapes and no blanks or control
// characters.
bool IsWebUrl(const std::string& text);
inline constexpr SettingKind kWebUrlSetting{IsWebUrl, "an http or https URL"};

}  // namespace settings
