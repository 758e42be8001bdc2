/*
 * Sorts addresses and server responses by plain text checks, without state. An address is loaded,
 * handed to the mail program or dropped according to its scheme and whether the player acted; a
 * response is judged by its disposition and whether its type can be shown.
 */
#include "browser/engine/webkit/module/page_rules.h"

#include <string>

#include "browser/web_address.h"

namespace browser::webkit {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The URL's scheme in lower case, or empty when it has none.
std::string SchemeOf(std::string_view url) {
  std::size_t colon = url.find(':');
  // A scheme must start with a letter, so "//host:80" has none although it holds a colon.
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(url[0])) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    bool allowed = IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!allowed) return {};
    scheme += Lower(c);
  }
  return scheme;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Whatever is not listed is dropped, including an address without a scheme and a mailto link the
// player did not trigger.
Destination DestinationOf(std::string_view url, bool userGesture) {
  if (IsWebAddress(url)) return Destination::Load;
  std::string scheme = SchemeOf(url);
  if (scheme == "about" || scheme == "data" || scheme == "blob") return Destination::Load;
  if (scheme == "mailto" && userGesture) return Destination::MailProgram;
  return Destination::Drop;
}

bool GoesToDesktop(std::string_view url, bool userGesture) {
  return userGesture && (IsWebAddress(url) || SchemeOf(url) == "mailto");
}

// The disposition's type is its first token, as the engine reads it.
bool IsSaveOnly(std::string_view contentDisposition, bool typeShown) {
  if (!typeShown) return true;
  // Without a semicolon, find gives npos and the whole value is taken. " Attachment ; filename=x"
  // is cut and trimmed to "Attachment", which matches in any case; an empty value fails on length
  // and counts as showable.
  std::string_view type = contentDisposition.substr(0, contentDisposition.find(';'));
  while (!type.empty() && IsSpace(type.front())) type.remove_prefix(1);
  while (!type.empty() && IsSpace(type.back())) type.remove_suffix(1);
  constexpr std::string_view kAttachment = "attachment";
  if (type.size() != kAttachment.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i)
    if (Lower(type[i]) != kAttachment[i]) return false;
  return true;
}

}  // namespace browser::webkit
