#include "settings/settings.h"

#include <cstdio>
#include <string_view>

#include "log/player_log.h"
#include "settings/ini_text.h"
#include "settings/settings_sources.h"

namespace settings {
namespace {

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// A value as it may appear in a one-line message: printable, and not endless.
std::string Printable(const std::string& text) {
  constexpr std::size_t kLongest = 200;
  std::string out;
  for (unsigned char c : text.substr(0, kLongest)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  if (text.size() > kLongest) out += "...";
  return out;
}

void Report(const std::string& line) { SayToPlayerLog(line); }

// The key's value in the file at `path`: nothing, silently, when there is no
// file; nothing, with a line, when it cannot be read or gives no value.
std::optional<std::string> ValueInFile(const std::string& path, const SettingPlace& place) {
  FileBytes file = ReadSettingsFile(path, kLargestSettingsFile);
  if (file.result == FileBytes::Result::Missing) return std::nullopt;
  if (file.result == FileBytes::Result::Refused) {
    Report("cannot read " + Printable(path) + ": " + Printable(file.why));
    return std::nullopt;
  }
  IniValue found = FindIniValue(file.bytes, place.group, place.key);
  if (found.value && !Trimmed(*found.value).empty()) return found.value;
  std::string why = found.value ? std::string(place.key) + " is empty" : found.whyNone;
  Report(Printable(path) + " gives no setting: " + why + "; ignored");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind) {
  // `name` and `where` say where the value came from.
  auto take = [&](std::optional<std::string> found, const char* name, const std::string& where) {
    std::string value = found ? Trimmed(*found) : std::string();
    if (value.empty() || kind.accepts(value)) return value;
    Report(std::string(name) + " \"" + Printable(value) + "\"" + Printable(where) + " is not " + kind.name +
           "; ignored");
    return std::string();
  };
  std::string value = take(EnvironmentValue(place.environmentVariable), place.environmentVariable, "");
  if (!value.empty()) return value;
  for (const std::string& path : SettingsFilePlaces(place.file)) {
    value = take(ValueInFile(path, place), place.key, " in " + path);
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

}  // namespace settings
