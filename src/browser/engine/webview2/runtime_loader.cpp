/*
 * Finds the folder the program runs from, opens the loader DLL there by its full path, and asks it
 * which browser version is installed. ProbeRuntime hands out the loader only when each step has
 * worked; otherwise the probe carries a sentence in `why` and no loader.
 */
#include "browser/engine/webview2/runtime_loader.h"

#include <cstdio>

#include "browser/engine/webview2/com_handler.h"

namespace browser::webview2 {
namespace {

std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

}  // namespace

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A path that does not fit returns the buffer's full size, so only a smaller count proves it
    // whole; otherwise the buffer doubles, from 260 to 520 to 1040 characters.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  // The separator is cut off too: C:\Games\app.exe gives C:\Games, and ProbeRuntime adds its own
  // backslash.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

RuntimeProbe ProbeRuntime(const std::wstring& folder) {
  RuntimeProbe probe;
  if (folder.empty()) {
    probe.why = "the program's folder is unknown";
    return probe;
  }
  std::wstring path = folder + L"\\" + kLoaderFile;
  // The loader's own dependencies come from the system's folder alone.
  HMODULE dll = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!dll) {
    DWORD error = ::GetLastError();
    probe.why = error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND
                    ? "WebView2Loader.dll is not beside the program"
                    : "WebView2Loader.dll cannot be loaded (error " + std::to_string(error) + ")";
    return probe;
  }
  Loader loader;
  // The step through void* keeps compilers from warning about a cast between unlike function
  // types.
  loader.createEnvironment = reinterpret_cast<CreateEnvironmentFunction>(
      reinterpret_cast<void*>(::GetProcAddress(dll, "CreateCoreWebView2EnvironmentWithOptions")));
  loader.runtimeVersion = reinterpret_cast<RuntimeVersionFunction>(
      reinterpret_cast<void*>(::GetProcAddress(dll, "GetAvailableCoreWebView2BrowserVersionString")));
  if (!loader.createEnvironment || !loader.runtimeVersion) {
    ::FreeLibrary(dll);
    probe.why = "WebView2Loader.dll lacks the loader's entry points";
    return probe;
  }
  LPWSTR version = nullptr;
  HRESULT result = loader.runtimeVersion(nullptr, &version);
  // Taken before the result is checked, so the string is freed on failure too; a null one becomes
  // empty.
  probe.version = TakeString(version);
  if (FAILED(result) || probe.version.empty()) {
    // The loader stays: a later probe would open it again.
    probe.version.clear();
    probe.why = "no WebView2 runtime is installed" + (FAILED(result) ? " (" + Hex(result) + ")" : std::string());
    return probe;
  }
  probe.loader = loader;
  return probe;
}

}  // namespace browser::webview2
