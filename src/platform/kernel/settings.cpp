#include "platform/kernel/settings.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/shell/shell_paths.h"

namespace kernel {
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

// The configuration folders, the user's first; relative entries are ignored,
// as the base-directory rules say.
std::vector<std::string> ConfigFolders() {
  std::vector<std::string> folders;
  std::string user = shell::XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!user.empty()) folders.push_back(user);
  const char* system = std::getenv("XDG_CONFIG_DIRS");
  std::string list = system && *system ? system : "/etc/xdg";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

// The key's value in `path`; nothing when the file, group or key is missing
// (silently) or the file cannot be read (with a line on stderr).
std::optional<std::string> ReadKey(const std::string& path, const SettingPlace& place) {
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  std::optional<std::string> value;
  if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, &error)) {
    if (gchar* text = g_key_file_get_string(file, place.group, place.key, nullptr)) {
      value = text;
      g_free(text);
    }
  } else if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT) &&
             !g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOTDIR)) {
    std::fprintf(stderr, "velnariquorleth: cannot read %s: %s\n", Printable(path).c_str(),
                 Printable(error->message).c_str());
  }
  if (error) g_error_free(error);
  g_key_file_free(file);
  return value;
}

}  // namespace

std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind) {
  // `name` and `where` say where the value came from.
  auto take = [&](std::optional<std::string> found, const char* name, const std::string& where) {
    std::string value = found ? Trimmed(*found) : std::string();
    if (value.empty() || kind.accepts(value)) return value;
    std::fprintf(stderr, "velnariquorleth: %s \"%s\"%s is not %s; ignored\n", name, Printable(value).c_str(),
                 Printable(where).c_str(), kind.name);
    return std::string();
  };
  const char* environment = std::getenv(place.environmentVariable);
  std::string value = take(environment ? std::optional<std::string>(environment) : std::nullopt,
                           place.environmentVariable, "");
  if (!value.empty()) return value;
  for (const std::string& folder : ConfigFolders()) {
    std::string path = folder + "/" + place.file;
    value = take(ReadKey(path, place), place.key, " in " + path);
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

bool IsWebUrl(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  // GLib gives the scheme in lower case.
  std::string_view scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool web = (scheme == "http" || scheme == "https") && host && *host;
  g_uri_unref(uri);
  return web;
}

}  // namespace kernel
