/*
 * Decides, from the text of an address or a header alone, where a navigation goes, what leaves for
 * the desktop and which answers are saved instead of shown. IsWebAddress gates the web branches,
 * and SchemeOf sorts the other addresses. HostAndPortOf feeds both the port check and the origin
 * comparison. For mail, ParameterName gives WithoutAttachments the name to match, and ForDesktop
 * percent-encodes what is left. Nothing is kept between calls, so their order does not matter.
 */
#include "browser/engine/page_rules/page_rules.h"

#include <algorithm>
#include <array>
#include <string>

#include "browser/web_address.h"

namespace browser::page_rules {
namespace {

// ASCII only and independent of the locale: bytes from 0x80 up come back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The URL's scheme in lower case, or empty when it has none.
std::string SchemeOf(std::string_view url) {
  std::size_t colon = url.find(':');
  // A relative address such as "a/b:c" has a colon too; the loop below turns it away at the "/".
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

// The digit's value, or -1 for anything else, so callers test for >= 0 before they calculate with
// it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A parameter's name as a mail program reads it: percent-decoded, up to a
// NUL (where a C string ends), without blanks or control characters around
// it, in lower case.
std::string ParameterName(std::string_view parameter) {
  // The name ends at a literal "=", looked for before decoding, so a "%3D" stays part of the name.
  std::string_view raw = parameter.substr(0, parameter.find('='));
  std::string name;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // One pass only: "%41ttach" gives "Attach", while "%2541ttach" gives "%41ttach" and is not
    // decoded again. An incomplete escape is kept as it stands.
    if (raw[i] == '%' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 && HexValue(raw[i + 2]) >= 0) {
      name += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
      i += 2;
    } else {
      name += raw[i];
    }
  }
  // Cut at the NUL before trimming, so that "attach%20%00x" becomes "attach " and then "attach";
  // the other way round the blank would stay.
  name = name.substr(0, name.find('\0'));
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; };
  std::size_t first = 0, last = name.size();
  while (first < last && blank(name[first])) ++first;
  while (last > first && blank(name[last - 1])) --last;
  std::string lowered;
  for (char c : name.substr(first, last - first)) lowered += Lower(c);
  return lowered;
}

// A web address's host and port, as written.
std::string_view HostAndPortOf(std::string_view url) {
  std::string_view authority = url.substr(url.find("://") + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The last "@" ends the user part, so an earlier one is not taken for the start of the host.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return authority;
}

}  // namespace

Destination DestinationOf(std::string_view url, bool userGesture) {
  if (IsWebAddress(url)) return Destination::Load;
  std::string scheme = SchemeOf(url);
  if (scheme == "about" || scheme == "data" || scheme == "blob" || scheme == "javascript") return Destination::Load;
  // Without a gesture a mailto: falls through to Drop, like an unknown scheme.
  if (scheme == "mailto" && userGesture) return Destination::MailProgram;
  return Destination::Drop;
}

bool GoesToDesktop(std::string_view url, bool userGesture) {
  // Here a web address needs the gesture too, unlike in DestinationOf, where it loads without one.
  return userGesture && (IsWebAddress(url) || SchemeOf(url) == "mailto");
}

int RefusedPort(std::string_view url) {
  // Must stay in ascending order, as binary_search below relies on it; a new port also changes the
  // array's size.
  static constexpr std::array<int, 83> kBadPorts = {
      0,    1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,   42,   43,   53,
      69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,  111,  113,  115,  117,  119,  123,
      135,  137,  139,  143,  161,  179,  389,  427,  465,  512,  513,  514,  515,  526,  530,  531,  532,
      540,  548,  554,  556,  563,  587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659,
      4045, 4190, 5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080};
  if (!IsWebAddress(url)) return 0;
  std::string_view authority = HostAndPortOf(url);
  std::size_t colon = authority.rfind(':');
  // A "]" after the last colon means that the colon belongs to an IPv6 address: "[::1]" names no
  // port, "[::1]:25" names 25.
  if (colon == std::string_view::npos || authority.find(']', colon) != std::string_view::npos) return 0;
  std::string_view digits = authority.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return 0;
  int port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return std::binary_search(kBadPorts.begin(), kBadPorts.end(), port) ? port : 0;
}

// Mail programs split the parameters at "&"; some at ";" as well, so both
// count, and what is kept keeps its own separator.
std::string WithoutAttachments(std::string_view mailto) {
  // For "mailto:x?attach=f&subject=s;cc=c" the loop drops the first parameter and returns
  // "mailto:x?subject=s;cc=c". An empty parameter has an empty name and is kept.
  std::size_t question = mailto.find('?');
  if (question == std::string_view::npos) return std::string(mailto);
  std::string out(mailto.substr(0, question));
  bool first = true;
  std::size_t start = question;  // at the separator before each parameter
  while (start < mailto.size()) {
    std::size_t end = mailto.find_first_of("&;", start + 1);
    if (end == std::string_view::npos) end = mailto.size();
    std::string_view parameter = mailto.substr(start + 1, end - start - 1);
    std::string name = ParameterName(parameter);
    if (name != "attach" && name != "attachment") {
      // The first parameter kept takes the "?", whatever stood before it, since the one that had
      // it may have been dropped.
      out += first ? '?' : mailto[start];
      out += parameter;
      first = false;
    }
    // On to the next separator, or to the end of the text, which ends the loop.
    start = end;
  }
  return out;
}

namespace {

// RFC 3986's characters: unreserved, reserved, and % as an escape's start.
bool IsUrlCharacter(char c) {
  if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) return true;
  // The % is not in this list: ForDesktop decides on it, as that depends on the two characters
  // after it.
  constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=";
  return kOthers.find(c) != std::string_view::npos;
}

// The parts of a web address's origin: scheme, host, port.
struct Origin {
  std::string scheme;
  std::string host;
  int port = -1;
};

// On false, origin may be partly filled and must not be used.
bool OriginOf(std::string_view url, Origin& origin) {
  if (!IsWebAddress(url)) return false;
  origin.scheme = SchemeOf(url);
  std::string_view authority = HostAndPortOf(url);
  std::size_t colon = authority.rfind(':');
  std::string_view host = authority;
  int port = origin.scheme == "https" ? 443 : 80;
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view digits = authority.substr(colon + 1);
    if (!digits.empty()) {
      // Five digits keep the sum at 99999 or below, well inside an int.
      if (digits.size() > 5) return false;
      port = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + (c - '0');
      }
    }
  }
  if (host.empty()) return false;
  origin.host.clear();
  for (char c : host) origin.host += Lower(c);
  origin.port = port;
  return true;
}

}  // namespace

std::string ForDesktop(std::string_view url) {
  std::string kept = SchemeOf(url) == "mailto" ? WithoutAttachments(url) : std::string(url);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    char c = kept[i];
    // An escape already there is copied, not encoded twice: "%20" stays, while "100%" becomes
    // "100%25" and "%zz" becomes "%25zz".
    bool escape = c == '%' && i + 2 < kept.size() && HexValue(kept[i + 1]) >= 0 && HexValue(kept[i + 2]) >= 0;
    if ((c != '%' && IsUrlCharacter(c)) || escape) {
      out += c;
      continue;
    }
    // Unsigned, because a char from 0x80 up may be negative and would index outside kHex. Byte
    // 0xE9 gives "%E9".
    auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

bool IsOfOrigin(std::string_view url, std::string_view origin) {
  // Both sides must parse; a path in either is ignored.
  Origin a, b;
  return OriginOf(url, a) && OriginOf(origin, b) && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

std::string ForLine(std::string_view text) {
  constexpr std::size_t kLongest = 300;
  std::string out;
  // Each byte gives one byte, so the result is at most 303 long with the dots. Non-ASCII bytes
  // pass unchanged.
  for (unsigned char c : text.substr(0, kLongest)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  if (text.size() > kLongest) out += "...";
  return out;
}

// The disposition's type is its first token, as the engine reads it.
bool IsSaveOnly(std::string_view contentDisposition, bool typeShown) {
  if (!typeShown) return true;
  // "Attachment ; filename=x" gives "Attachment" once trimmed and matches. An empty header leaves
  // an empty type, which is no attachment.
  std::string_view type = contentDisposition.substr(0, contentDisposition.find(';'));
  while (!type.empty() && IsSpace(type.front())) type.remove_prefix(1);
  while (!type.empty() && IsSpace(type.back())) type.remove_suffix(1);
  constexpr std::string_view kAttachment = "attachment";
  // Equal lengths also keep the index into kAttachment below in range.
  if (type.size() != kAttachment.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i)
    if (Lower(type[i]) != kAttachment[i]) return false;
  return true;
}

}  // namespace browser::page_rules
