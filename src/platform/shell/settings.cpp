#include "platform/shell/settings.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/shell/shell_paths.h"

namespace shell {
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

// The configuration folders, the user's first.
std::vector<std::string> ConfigFolders() {
  std::vector<std::string> folders;
  std::string user = shell::XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!user.empty()) folders.push_back(user);
  for (std::string& folder : shell::XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg")) folders.push_back(std::move(folder));
  return folders;
}

// A settings file holds a few short lines; 64 KiB is far more than that and
// little enough to read whole at every start.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

enum class FileRead { Missing, Read, Refused };

// The whole of `path` into `text`, when it is a regular file no larger than
// kLargestSettingsFile; anything else (a FIFO, a device, a folder, a huge
// file) is refused without waiting on it, with the reason in `why`.
FileRead ReadSettingsFile(const std::string& path, std::string* text, std::string* why) {
  // Non-blocking: opening a FIFO must not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    *why = std::strerror(errno);
    return FileRead::Refused;
  }
  struct stat info {};
  FileRead result = FileRead::Read;
  if (fstat(fd, &info) != 0) {
    *why = std::strerror(errno);
    result = FileRead::Refused;
  } else if (!S_ISREG(info.st_mode)) {
    *why = "not a regular file";
    result = FileRead::Refused;
  } else {
    // One byte past the limit tells a file that grew since fstat.
    text->resize(kLargestSettingsFile + 1);
    std::size_t length = 0;
    while (length < text->size()) {
      ssize_t n = read(fd, text->data() + length, text->size() - length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *why = std::strerror(errno);
        result = FileRead::Refused;
        break;
      }
      if (n == 0) break;
      length += static_cast<std::size_t>(n);
    }
    text->resize(length);
    if (result == FileRead::Read && (static_cast<std::uint64_t>(info.st_size) > kLargestSettingsFile ||
                                     length > kLargestSettingsFile)) {
      *why = "larger than " + std::to_string(kLargestSettingsFile / 1024) + " KiB, which no settings file is";
      result = FileRead::Refused;
    }
  }
  close(fd);
  if (result != FileRead::Read) text->clear();
  return result;
}

// The key's value in `path`; nothing when the file, group or key is missing
// (silently) or the file cannot be read (with a line on stderr).
std::optional<std::string> ReadKey(const std::string& path, const SettingPlace& place) {
  std::string text, why;
  FileRead read = ReadSettingsFile(path, &text, &why);
  if (read == FileRead::Missing) return std::nullopt;
  std::optional<std::string> value;
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  if (read == FileRead::Read && g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
    if (gchar* found = g_key_file_get_string(file, place.group, place.key, nullptr)) {
      value = found;
      g_free(found);
    }
  } else {
    if (error) why = error->message;
    std::fprintf(stderr, "velnariquorleth: cannot read %s: %s\n", Printable(path).c_str(), Printable(why).c_str());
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

}  // namespace shell
