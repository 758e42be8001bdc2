// The player's log on Windows: %LOCALAPPDATA%\VelnariQuorleth\launcher.log,
// the player's own, not roaming (a log stays on the machine it tells of).
#include "log/log_file.h"

#include <io.h>

#include <atomic>

#include "win32/text_encoding.h"
#include "win32/windows_api.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace player_log::platform {
namespace {

std::atomic<HANDLE> openFile{INVALID_HANDLE_VALUE};

void WriteAll(HANDLE handle, const char* bytes, std::size_t length) {
  while (length > 0) {
    DWORD written = 0;
    DWORD chunk = length > 0x10000 ? 0x10000 : static_cast<DWORD>(length);
    if (!::WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0) return;
    bytes += written;
    length -= written;
  }
}

}  // namespace

std::string LogFilePath() {
  PWSTR local = nullptr;
  std::wstring folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) folder = local;
  ::CoTaskMemFree(local);
  if (folder.empty()) return {};
  folder += L"\\VelnariQuorleth";
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return win32::Utf8(folder + L"\\launcher.log");
}

bool Open(const std::string& path) {
  Close();
  // The link itself, if one was planted there, which is then refused.
  HANDLE handle = ::CreateFileW(win32::Utf16(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    ::CloseHandle(handle);
    return false;
  }
  openFile = handle;
  return true;
}

void Close() {
  HANDLE handle = openFile.exchange(INVALID_HANDLE_VALUE);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

std::uint64_t Size() {
  LARGE_INTEGER size{};
  HANDLE handle = openFile;
  return handle != INVALID_HANDLE_VALUE && ::GetFileSizeEx(handle, &size) ? static_cast<std::uint64_t>(size.QuadPart)
                                                                           : 0;
}

void AppendToFile(const char* bytes, std::size_t length) {
  if (HANDLE handle = openFile; handle != INVALID_HANDLE_VALUE) WriteAll(handle, bytes, length);
}

// Standard error where the program has one (started with it redirected), and
// the debugger's output, where a viewer of it sees it.
void WriteToStandardError(const char* bytes, std::size_t length) {
  // The C runtime's own descriptor, unbuffered: where a redirection of the
  // program's stderr sends it.
  for (std::size_t left = length; left > 0;) {
    int n = ::_write(2, bytes + (length - left), static_cast<unsigned>(left > 0x10000 ? 0x10000 : left));
    if (n <= 0) break;
    left -= static_cast<std::size_t>(n);
  }
  char piece[512];
  while (length > 0) {
    std::size_t n = length < sizeof piece - 1 ? length : sizeof piece - 1;
    for (std::size_t i = 0; i < n; ++i) piece[i] = bytes[i];
    piece[n] = 0;
    ::OutputDebugStringA(piece);
    bytes += n;
    length -= n;
  }
}

bool Replace(const std::string& from, const std::string& to) {
  return ::MoveFileExW(win32::Utf16(from).c_str(), win32::Utf16(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::int64_t NowMilliseconds() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr std::uint64_t kFrom1601To1970 = 116444736000000000ull;  // in 100 ns
  return static_cast<std::int64_t>((ticks - kFrom1601To1970) / 10000);
}

}  // namespace player_log::platform
