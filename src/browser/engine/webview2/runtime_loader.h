// The WebView2 loader (WebView2Loader.dll, shipped beside the program) opened
// at run time, and what it finds: the runtime's version, or why there is none.
#pragma once

#include <optional>
#include <string>

#include "browser/engine/webview2/webview2_sdk.h"

namespace browser::webview2 {

using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR browserFolder, PCWSTR userDataFolder,
                                                           ICoreWebView2EnvironmentOptions* options,
                                                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
using RuntimeVersionFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR browserFolder, LPWSTR* version);

// The loader's two entry points; it stays loaded for the process.
struct Loader {
  CreateEnvironmentFunction createEnvironment = nullptr;
  RuntimeVersionFunction runtimeVersion = nullptr;
};

inline constexpr wchar_t kLoaderFile[] = L"WebView2Loader.dll";

struct RuntimeProbe {
  std::optional<Loader> loader;  // with a runtime found
  std::string version;           // the runtime's, when found
  std::string why;               // why there is none
};

// Opens kLoaderFile in `folder` (only there: never from the search path) and
// asks it for the installed runtime.
RuntimeProbe ProbeRuntime(const std::wstring& folder);

// The program's own folder.
std::wstring ProgramFolder();

}  // namespace browser::webview2
