#include "settings/ini_text.h"

namespace settings {
namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

IniValue FindIniValue(std::string_view text, std::string_view group, std::string_view key) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  bool inGroup = false, groupSeen = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      inGroup = close != std::string_view::npos && SameName(Trimmed(line.substr(1, close - 1)), group);
      groupSeen = groupSeen || inGroup;
      continue;
    }
    std::size_t equals = line.find('=');
    if (inGroup && equals != std::string_view::npos && SameName(Trimmed(line.substr(0, equals)), key))
      return {std::string(Trimmed(line.substr(equals + 1))), {}};
  }
  std::string where = "[" + std::string(group) + "]";
  return {std::nullopt, groupSeen ? "no " + std::string(key) + " in " + where : "no " + where + " group"};
}

}  // namespace settings
