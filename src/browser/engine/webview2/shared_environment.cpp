/*
 * Creates one WebView2 environment on the first request and shares the outcome with everyone who
 * asks. When answers at once if the outcome is known; otherwise it queues the callback and, if
 * nothing is under way, calls Begin. The loader's completion handler or an immediate failure then
 * leads to Made, which stores the outcome and empties the queue. Renew forgets an outcome so that
 * the next When starts over.
 */
#include "browser/engine/webview2/shared_environment.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>

#include "browser/engine/webview2/com_handler.h"
#include "browser/engine/webview2/environment_options.h"

namespace browser::webview2 {
namespace {

std::string Reason(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  if (result == HRESULT_FROM_WIN32(ERROR_INVALID_STATE))
    return std::string("its user data folder is in use with other settings (") + code + ")";
  if (result == E_ACCESSDENIED) return std::string("its user data folder cannot be made (") + code + ")";
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
    return std::string("no WebView2 runtime is installed (") + code + ")";
  return std::string("WebView2 did not start (") + code + ")";
}

}  // namespace

std::wstring DefaultUserDataFolder() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path && *path)
    folder = std::wstring(path) + L"\\VelnariQuorleth";
  ::CoTaskMemFree(path);
  return folder;
}

SharedEnvironment::SharedEnvironment(Loader loader, std::wstring userDataFolder)
    : loader_(loader), userDataFolder_(std::move(userDataFolder)) {}

int SharedEnvironment::When(Ready ready) {
  if (state_ == State::Made || state_ == State::Failed) {
    ready(environment_.Get(), why_);
    return 0;
  }
  // Ids start at 1, so the 0 returned above means that nothing waits, and cancelling it erases
  // nothing.
  int id = ++nextWait_;
  waiting_[id] = std::move(ready);
  // The callback must be queued first: Begin can fail at once and reach Made before it returns.
  if (state_ == State::None) Begin();
  return id;
}

void SharedEnvironment::Cancel(int wait) { waiting_.erase(wait); }

void SharedEnvironment::Renew(ICoreWebView2Environment* ended) {
  // An attempt under way is left alone, as is an environment that already replaced `ended`. A
  // failed state passes, so the next When tries again.
  if (state_ == State::Making || (state_ == State::Made && environment_.Get() != ended)) return;
  environment_.Reset();
  state_ = State::None;
}

void SharedEnvironment::Begin() {
  state_ = State::Making;
  int generation = ++generation_;
  if (userDataFolder_.empty()) {
    // Made takes its message from the empty folder here, not from this code.
    Made(E_INVALIDARG, nullptr);
    return;
  }
  Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> options;
  // Attach takes the new object over without adding a reference, as an assignment would.
  options.Attach(new EnvironmentOptions);
  auto handler = MakeHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                             IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [this, generation, alive = std::weak_ptr<bool>(alive_)](HRESULT result, ICoreWebView2Environment* environment) {
        if (!alive.expired() && generation == generation_) Made(result, environment);
        return S_OK;
      });
  HRESULT result = loader_.createEnvironment(nullptr, userDataFolder_.c_str(), options.Get(), handler.Get());
  // If the handler already answered during the call, the state has moved on and the failure is not
  // reported twice.
  if (FAILED(result) && state_ == State::Making && generation == generation_) Made(result, nullptr);
}

void SharedEnvironment::Made(HRESULT result, ICoreWebView2Environment* environment) {
  if (SUCCEEDED(result) && environment) {
    environment_ = environment;
    state_ = State::Made;
    why_.clear();
  } else {
    environment_.Reset();
    state_ = State::Failed;
    why_ = userDataFolder_.empty() ? "the system names no folder for the player's data (LOCALAPPDATA)" : Reason(result);
  }
  // Moved out before the calls because a callback may call When or Cancel, which would change the
  // map during the loop.
  std::map<int, Ready> waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, ready] : waiting) ready(environment_.Get(), why_);
}

}  // namespace browser::webview2
