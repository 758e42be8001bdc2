// ShellExecuteExA: ShellExecuteA's work with its arguments in a record.
#pragma once

#include "platform/shell/shell.h"

inline constexpr DWORD SEE_MASK_DEFAULT = 0x00000000;
inline constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA {
  DWORD cbSize = 0;
  ULONG_PTR fMask = 0;
  HWND hwnd = nullptr;
  LPCSTR lpVerb = nullptr;
  LPCSTR lpFile = nullptr;
  LPCSTR lpParameters = nullptr;
  LPCSTR lpDirectory = nullptr;
  int nShow = 0;
  HINSTANCE hInstApp = nullptr;  // ShellExecuteA's result: above 32 on success
  void* lpIDList = nullptr;
  LPCSTR lpClass = nullptr;
  void* hkeyClass = nullptr;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
  HANDLE hProcess = nullptr;
};

// TRUE when the file or URL was handed to its handler. No error is ever
// displayed here, so SEE_MASK_FLAG_NO_UI changes nothing.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
