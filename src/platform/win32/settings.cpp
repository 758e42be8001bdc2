/*
 * Finds one setting by asking the environment and then up to two files, stopping at the first
 * value the caller's test accepts. Names and paths go to Windows as UTF-16 and values come back as
 * UTF-8, so everything compared or printed is UTF-8. A place that is missing, unreadable or
 * refused never ends the search; it only passes it on. The web address test at the end is one such
 * test, and combines checks of its own with the platform's URL cracker.
 */
#include "platform/shell/settings.h"

#include <cstdio>
#include <vector>

#include "platform/win32/ini_file.h"
#include "platform/win32/text_encoding.h"
#include "platform/win32/windows_api.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace shell {
namespace {

// A settings file is a few lines: anything larger is not one.
constexpr DWORD kLargestSettingsFile = 64 * 1024;

std::string Trimmed(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(kBlanks);
  // Text of blanks alone becomes empty, which ReadSetting treats as no value.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A value as it may appear in a one-line message: printable, and not endless.
std::string Printable(const std::string& text) {
  constexpr std::size_t kLongest = 200;
  std::string out;
  // Control characters become "?" so that a value cannot break the message's line. The loop
  // variable is unsigned so that UTF-8 bytes above 0x7F do not count as negative and turn into "?"
  // too.
  for (unsigned char c : text.substr(0, kLongest)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  if (text.size() > kLongest) out += "...";
  return out;
}

std::optional<std::string> EnvironmentValue(const char* name) {
  std::wstring wideName = win32::Utf16(name);
  // Asked without a buffer, the call counts the terminator; with one, it does not: "abc" gives 4,
  // then 3. Unset and empty variables both end up as nothing.
  DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  // A length not below `size` means that the variable grew between the two calls.
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return win32::Utf8(value);
}

std::wstring RoamingAppData() {
  // The shell allocates this string and it has to be freed whether or not the call succeeds, so
  // `folder` takes a copy.
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) folder = path;
  ::CoTaskMemFree(path);
  return folder;
}

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A full buffer means the path was cut short, so the loop doubles it, 260 to 520 to 1040,
    // until the result fits with room over.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The places of the file, the player's first: `file` under %APPDATA%, then its
// last part beside the executable.
std::vector<std::wstring> SettingsFiles(const char* file) {
  // "a/b.ini" gives "a\b.ini" under the roaming folder and "b.ini" beside the executable. A folder
  // that cannot be found just drops its entry.
  std::wstring relative = win32::Utf16(file);
  for (wchar_t& c : relative)
    if (c == L'/') c = L'\\';
  std::vector<std::wstring> files;
  if (std::wstring appData = RoamingAppData(); !appData.empty()) files.push_back(appData + L"\\" + relative);
  std::size_t slash = relative.find_last_of(L'\\');
  std::wstring name = slash == std::wstring::npos ? relative : relative.substr(slash + 1);
  if (std::wstring folder = ExecutableFolder(); !folder.empty()) files.push_back(folder + L"\\" + name);
  return files;
}

// The file's text; nothing when it is missing (silently) or is not a small
// regular file that can be read (with a line on stderr).
std::optional<std::string> ReadSettingsFile(const std::wstring& path) {
  std::string where = win32::Utf8(path);
  auto refuse = [&where](const char* why) {
    std::fprintf(stderr, "velnariquorleth: cannot read %s: %s\n", Printable(where).c_str(), why);
    return std::nullopt;
  };
  // Sharing for writing lets the file be read while an editor holds it open.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return refuse("it cannot be opened");
  }
  std::optional<std::string> text;
  LARGE_INTEGER size{};
  // The path may name a pipe or a device, for which a file size means nothing, so the type is
  // tested first.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    text = refuse("it is not a regular file");
  } else if (!::GetFileSizeEx(file, &size) || size.QuadPart > kLargestSettingsFile) {
    text = refuse("it is larger than a settings file (64 KiB)");
  } else {
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file counts as read and gives empty text; a read that returns fewer bytes than the
    // size counts as failed.
    if (bytes.empty() || (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size()))
      text = std::move(bytes);
    else
      text = refuse("reading it failed");
  }
  ::CloseHandle(file);
  return text;
}

}  // namespace

std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind) {
  // `name` and `where` say where the value came from.
  auto take = [&](std::optional<std::string> found, const char* name, const std::string& where) {
    std::string value = found ? Trimmed(*found) : std::string();
    // An empty result means "ask the next place", whether nothing was found or the value was
    // refused.
    if (value.empty() || kind.accepts(value)) return value;
    std::fprintf(stderr, "velnariquorleth: %s \"%s\"%s is not %s; ignored\n", name, Printable(value).c_str(),
                 Printable(where).c_str(), kind.name);
    return std::string();
  };
  std::string value = take(EnvironmentValue(place.environmentVariable), place.environmentVariable, "");
  if (!value.empty()) return value;
  for (const std::wstring& path : SettingsFiles(place.file)) {
    std::optional<std::string> text = ReadSettingsFile(path);
    if (!text) continue;
    value = take(win32::IniValue(*text, place.group, place.key), place.key, " in " + win32::Utf8(path));
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What the URL cracker lets through and the URL syntax does not: a "%" that
// starts no escape, a port past 65535 (it keeps the port in 16 bits).
bool HasSoundEscapesAndPort(const std::string& text) {
  // An escape needs two more characters: in "a%4" the "%" is at 1 and 1 + 2 reaches the size of 3,
  // so it is refused.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '%' && (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]))) return false;
  std::size_t start = text.find("://");
  if (start == std::string::npos) return true;
  start += 3;
  std::string authority = text.substr(start, text.find_first_of("/?#", start) - start);
  if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::size_t colon = authority.find(':', authority.rfind(']') == std::string::npos ? 0 : authority.rfind(']'));
  if (colon == std::string::npos) return true;
  std::string port = authority.substr(colon + 1);
  // At most five digits also keeps std::stoul within range. A colon with no port after it is
  // accepted below.
  if (port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return port.empty() || std::stoul(port) <= 65535;
}

}  // namespace

bool IsWebUrl(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;
  if (!HasSoundEscapesAndPort(text)) return false;
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  // Nonzero lengths with null pointers ask the cracker for the position and length of these parts
  // within the text, without copying.
  parts.dwSchemeLength = 1;
  parts.dwHostNameLength = 1;
  if (!::InternetCrackUrlA(text.c_str(), static_cast<DWORD>(text.size()), 0, &parts)) return false;
  bool web = parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS;
  return web && parts.dwHostNameLength > 0;
}

}  // namespace shell
