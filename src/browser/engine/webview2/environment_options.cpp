/*
 * Keeps the environment's options in plain members behind COM getters and setters. Strings are
 * copied both ways: a setter stores its own copy, and a getter hands out a new allocation that the
 * caller owns.
 */
#include "browser/engine/webview2/environment_options.h"

#include <cwchar>

namespace browser::webview2 {
namespace {

// The caller frees what a getter returns, with CoTaskMemFree.
HRESULT Copy(const std::wstring& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  // The extra character is the terminator: "en" needs 3 characters, 6 bytes on Windows. An empty
  // string still gets an allocation, so a successful getter never returns a null pointer.
  std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  // Counts characters, not bytes, unlike the allocation above.
  std::wmemcpy(*out, text.c_str(), text.size() + 1);
  return S_OK;
}

}  // namespace

EnvironmentOptions::EnvironmentOptions() : targetVersion_(kOldestCompatibleRuntime) {}

HRESULT EnvironmentOptions::QueryInterface(REFIID iid, void** out) {
  return Offer(out, iid == IID_IUnknown || iid == IID_ICoreWebView2EnvironmentOptions
                        ? static_cast<ICoreWebView2EnvironmentOptions*>(this)
                        : nullptr);
}

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) { return Copy(arguments_, value); }
HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  // Null is stored as empty, because a std::wstring must not be assigned from a null pointer.
  arguments_ = value ? value : L"";
  return S_OK;
}
HRESULT EnvironmentOptions::get_Language(LPWSTR* value) { return Copy(language_, value); }
HRESULT EnvironmentOptions::put_Language(LPCWSTR value) {
  language_ = value ? value : L"";
  return S_OK;
}
HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) { return Copy(targetVersion_, value); }
HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  targetVersion_ = value ? value : L"";
  return S_OK;
}
HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
  if (!allow) return E_POINTER;
  *allow = singleSignOn_;
  return S_OK;
}
HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
  singleSignOn_ = allow;
  return S_OK;
}

}  // namespace browser::webview2
