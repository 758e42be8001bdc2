// A WebView2 loader of the tests' own (built as WebView2Loader.dll and put
// beside the program): its two entry points over the fakes, so the real
// program runs the whole road on the WebView2 engine's path under Wine, where
// no WebView2 runtime exists. A page is its view painted one colour; a click
// on the login page follows a server link. What the program hands the loader
// is said on stderr for the test to read.
#include <cstdio>

#include "win32/text_encoding.h"
#include "webview2_fakes.h"

using webview2_fakes::ComPtr;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  if (!version) return E_POINTER;
  *version = webview2_fakes::Dup("130.0.2849.80 (stub)");
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  std::string line = "webview2 stub: environment with user data in " +
                     win32::Utf8(userDataFolder ? userDataFolder : L"(none)") + ", for runtimes from " +
                     webview2_fakes::EnvironmentOptionsRead::TargetVersion(options) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
  webview2_fakes::Later([done] {
    ComPtr<webview2_fakes::Environment> environment;
    environment.Attach(new webview2_fakes::Environment(true));
    done->Invoke(S_OK, environment.Get());
  });
  return S_OK;
}
