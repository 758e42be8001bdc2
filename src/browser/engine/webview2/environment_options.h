// The options the shared environment is made with, as the COM object the
// loader reads (the SDK's own implementation needs WRL).
#pragma once

#include <string>

#include "browser/engine/webview2/webview2_sdk.h"
#include "common/com_object.h"

namespace browser::webview2 {

// The oldest runtime whose interfaces the engine uses (the SDK release that
// brought LaunchingExternalUriScheme).
inline constexpr wchar_t kOldestCompatibleRuntime[] = L"114.0.1823.32";

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  EnvironmentOptions();
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

 private:
  std::wstring arguments_;
  std::wstring language_;  // empty: the system's
  std::wstring targetVersion_;
  BOOL singleSignOn_ = FALSE;  // pages get no sign-in of the Windows account
};

}  // namespace browser::webview2
