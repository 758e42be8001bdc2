// UTF-8 inside the program, UTF-16 at each call of the platform.
#pragma once

#include <string>
#include <string_view>

#include "win32/windows_api.h"

namespace win32 {

// Empty for text that is not valid in the encoding it comes in.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace win32
