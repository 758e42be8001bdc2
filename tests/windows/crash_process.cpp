// Makes a running program crash, as a fault of its own would: a thread of
// its own, started in it at an address where no code is. For the test of the
// line a crash leaves in the player's log.
//   crash_process.exe NAME.exe
#include <cstdint>
#include <cwchar>

#include "win32/windows_api.h"

#include <tlhelp32.h>

int main() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv || count != 2) return 2;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD pid = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, argv[1]) == 0) pid = entry.th32ProcessID;
  ::CloseHandle(snapshot);
  if (!pid) return 3;
  HANDLE process = ::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_WRITE | PROCESS_VM_READ,
                                 FALSE, pid);
  if (!process) return 4;
  auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<std::uintptr_t>(0x10));
  HANDLE thread = ::CreateRemoteThread(process, nullptr, 0, nowhere, nullptr, 0, nullptr);
  if (thread) ::CloseHandle(thread);
  ::CloseHandle(process);
  return thread ? 0 : 5;
}
