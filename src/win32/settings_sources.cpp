// The settings' sources as Windows programs keep them: the environment, then
// the file under the player's roaming application data (%APPDATA%), then the
// one of that name beside the executable (the operator's).
#include "settings/settings_sources.h"

#include "win32/text_encoding.h"
#include "win32/windows_api.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace settings {
namespace {

// Empty when the shell cannot name the folder. The shell allocates the path, and it is freed on
// either outcome, as CoTaskMemFree accepts null.
std::wstring RoamingAppData() {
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
    // A path that fits returns its length without the terminator, thus less than the buffer; a
    // truncated one returns the buffer's full size, and the loop doubles it (260, then 520).
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> EnvironmentValue(const char* name) {
  std::wstring wideName = win32::Utf16(name);
  // With no buffer the call returns the size including the terminator, the second call the length
  // without it: "abc" gives 4, then 3.
  DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  // A variable that is empty, or that grew between the two calls, counts as not set.
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return win32::Utf8(value);
}

// For "app/a.ini" this gives app\a.ini under the roaming folder, then a.ini beside the executable.
// A folder that cannot be found is left out, so the list may be empty.
std::vector<std::string> SettingsFilePlaces(const char* file) {
  std::wstring relative = win32::Utf16(file);
  for (wchar_t& c : relative)
    if (c == L'/') c = L'\\';
  std::vector<std::string> places;
  if (std::wstring appData = RoamingAppData(); !appData.empty()) places.push_back(win32::Utf8(appData + L"\\" + relative));
  std::size_t slash = relative.find_last_of(L'\\');
  std::wstring name = slash == std::wstring::npos ? relative : relative.substr(slash + 1);
  if (std::wstring folder = ExecutableFolder(); !folder.empty()) places.push_back(win32::Utf8(folder + L"\\" + name));
  return places;
}

FileBytes ReadSettingsFile(const std::string& path, std::size_t largest) {
  FileBytes file;
  HANDLE handle = ::CreateFileW(win32::Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    // A missing file or folder is the ordinary case and stays Missing; other failures, such as
    // denied access, are refused with a reason.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      file = {FileBytes::Result::Refused, {}, "it cannot be opened"};
    return file;
  }
  // Refused until the whole file has been read, so each failing branch below has only to give its
  // reason.
  file.result = FileBytes::Result::Refused;
  LARGE_INTEGER size{};
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    file.why = "not a regular file";
  } else if (!::GetFileSizeEx(handle, &size) || static_cast<unsigned long long>(size.QuadPart) > largest) {
    file.why = "larger than " + std::to_string(largest / 1024) + " KiB, which no settings file is";
  } else {
    file.bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file counts as read without a call to ReadFile; a read that comes up short is
    // refused.
    if (file.bytes.empty() ||
        (::ReadFile(handle, file.bytes.data(), static_cast<DWORD>(file.bytes.size()), &read, nullptr) &&
         read == file.bytes.size()))
      file.result = FileBytes::Result::Read;
    else
      file.why = "reading it failed";
  }
  ::CloseHandle(handle);
  if (file.result != FileBytes::Result::Read) file.bytes.clear();
  return file;
}

}  // namespace settings
