/*
 * Decides from the text alone whether a setting is an http or https address. IsWebUrl first walks
 * the whole text for blanks, control characters and broken escapes, then cuts away the scheme,
 * everything from the path on, and the user part. What remains is split into host and port for the
 * helpers above it. They rely on that first walk: the host check lets "%" through without looking
 * at the digits after it.
 */
#include "settings/web_url.h"

#include <string_view>

namespace settings {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `scheme` must be given in lower case, since only the letters of `text` are folded.
bool HasSchemeOf(std::string_view text, std::string_view scheme) {
  if (text.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

// A host name or an IPv4 address: letters, digits, "-._~", the
// sub-delimiters, escapes, and UTF-8 (an international name as typed).
bool IsRegisteredName(std::string_view host) {
  constexpr std::string_view kAllowed = "-._~!$&'()*+,;=%";
  for (char c : host) {
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c);
    // Bytes from 0x80 up belong to UTF-8 sequences; the cast is needed where char is signed.
    if (!letterOrDigit && kAllowed.find(c) == std::string_view::npos && static_cast<unsigned char>(c) < 0x80)
      return false;
  }
  return !host.empty();
}

// "[" IPv6 "]": hex digits, colons and the dots of an embedded IPv4 address.
bool IsAddressLiteral(std::string_view host) {
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  for (char c : host.substr(1, host.size() - 2))
    if (!IsHexDigit(c) && c != ':' && c != '.') return false;
  return true;
}

bool IsPort(std::string_view port) {
  // Five digits keep the value at 99999 or less, so the sum cannot overflow.
  if (port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 65535;  // empty: the scheme's own
}

}  // namespace

bool IsWebUrl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c == 0x7F) return false;
    if (c == '%' && (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]))) return false;
  }
  std::string_view url = text;
  if (HasSchemeOf(url, "http://"))
    url.remove_prefix(7);
  else if (HasSchemeOf(url, "https://"))
    url.remove_prefix(8);
  else
    return false;
  std::string_view authority = url.substr(0, url.find_first_of("/?#"));
  if (std::size_t at = authority.find('@'); at != std::string_view::npos) {
    if (authority.find('@', at + 1) != std::string_view::npos) return false;  // the user's part holds none
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority, port;
  std::size_t colon = authority.rfind(':');
  // A colon with "]" after it lies inside an IPv6 literal: "[::1]" stays whole, while "[::1]:8080"
  // splits into "[::1]" and "8080".
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  return (IsAddressLiteral(host) || IsRegisteredName(host)) && IsPort(port);
}

}  // namespace settings
