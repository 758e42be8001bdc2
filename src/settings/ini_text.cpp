/*
 * Looks up one key in the raw bytes of a settings file. UTF-16 text, known by its mark, is first
 * turned into UTF-8, so that a single line scanner serves both encodings. The scanner remembers
 * whether it is inside the wanted group and returns at the first matching key. If none matches, it
 * uses what it saw on the way to say whether the group or only the key was absent.
 */
#include "settings/ini_text.h"

namespace settings {
namespace {

// The result is a view into `text`, so it is valid only as long as that text is.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Picks the length by range: U+20AC falls in the three-byte one and becomes E2 82 AC.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its mark, in UTF-8; a surrogate without its pair becomes
// U+FFFD (no value with one is a web address). False for half a character.
bool Utf16ToUtf8(std::string_view units, bool bigEndian, std::string* out) {
  if (units.size() % 2) return false;
  auto at = [&](std::size_t i) {
    auto hi = static_cast<unsigned char>(units[bigEndian ? i : i + 1]);
    auto lo = static_cast<unsigned char>(units[bigEndian ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  for (std::size_t i = 0; i < units.size(); i += 2) {
    char32_t c = at(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 2 < units.size() && at(i + 2) >= 0xDC00 && at(i + 2) < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The extra step of `i` passes
      // over the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (at(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(c, out);
  }
  return true;
}

}  // namespace

IniValue FindIniValue(std::string_view bytes, std::string_view group, std::string_view key) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";
  // Declared outside the branch because `text` may view it for the whole scan.
  std::string decoded;
  std::string_view text = bytes;
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    text.remove_prefix(kUtf8Mark.size());
  } else if (text.substr(0, 2) == kUtf16LeMark || text.substr(0, 2) == kUtf16BeMark) {
    if (!Utf16ToUtf8(text.substr(2), text.substr(0, 2) == kUtf16BeMark, &decoded))
      return {std::nullopt, "its UTF-16 text ends in half a character"};
    text = decoded;
  }
  bool inGroup = false, groupSeen = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a newline uses up the rest, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      // A header without "]" still ends the group before it. The group may also appear more than
      // once, and its keys count each time.
      inGroup = close != std::string_view::npos && SameName(Trimmed(line.substr(1, close - 1)), group);
      groupSeen = groupSeen || inGroup;
      continue;
    }
    std::size_t equals = line.find('=');
    // Splits at the first "=", so "a=b=c" gives "b=c".
    if (inGroup && equals != std::string_view::npos && SameName(Trimmed(line.substr(0, equals)), key))
      return {std::string(Trimmed(line.substr(equals + 1))), {}};
  }
  // Appended piece by piece: GCC 12 warns falsely of overlapping copies in
  // the same text made with operator+.
  std::string why = "no ";
  // Reads "no key in [group]" if the group was there, otherwise "no [group] group".
  if (groupSeen) why.append(key).append(" in ");
  why.append("[").append(group).append("]");
  if (!groupSeen) why.append(" group");
  return {std::nullopt, why};
}

}  // namespace settings
