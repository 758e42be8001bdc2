/*
 * Converts text between UTF-8 and UTF-16, each way in two calls: one measures the result, the next
 * fills a string of exactly that size. Malformed input gives an empty string, just as empty input
 * does.
 */
#include "win32/text_encoding.h"

namespace win32 {

std::wstring Utf16(std::string_view utf8) {
  // The platform's call fails on a length of zero, so empty text is answered here.
  if (utf8.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring text(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
  return text;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                nullptr, nullptr);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), static_cast<int>(utf16.size()), text.data(), n,
                        nullptr, nullptr);
  return text;
}

}  // namespace win32
