/*
 * Converts a COM-allocated wide string to UTF-8 and frees the original; null gives empty.
 */
#include "browser/engine/webview2/com_handler.h"
#include "win32/text_encoding.h"

namespace browser::webview2 {

std::string TakeString(LPWSTR text) {
  std::string utf8 = text ? win32::Utf8(text) : std::string();
  ::CoTaskMemFree(text);
  return utf8;
}

}  // namespace browser::webview2
