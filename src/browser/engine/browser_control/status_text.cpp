#include "browser/engine/browser_control/status_text.h"

namespace browser::control {

bool IsLinkText(std::string_view text) {
  if (text.empty()) return true;
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(text[0])) return false;
  for (char c : text.substr(0, colon))
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  // Unsigned, so UTF-8 bytes above 0x7F pass instead of comparing as negative.
  for (unsigned char c : text)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

}  // namespace browser::control
