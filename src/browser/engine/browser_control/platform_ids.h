// Identifiers of the platform's that mingw-w64's import libraries leave out
// (its headers only declare them), written here from the platform's own.
#pragma once

#include "win32/windows_api.h"

namespace browser::control {

// The command group of MSHTML's own commands (cut, copy, paste...).
inline constexpr GUID kCgidMshtml{0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The commands MSHTML gives its host to carry out (print, script errors...).
inline constexpr GUID kCgidDocHostCommandHandler{
    0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// MSHTML's HTML document, the engine the control shows pages with.
inline constexpr CLSID kClsidHtmlDocument{0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
inline constexpr IID kIidDocHostShowUI{0xC4D244B0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

}  // namespace browser::control
