// The one WebView2 environment every view's controller comes from: one
// browser process and one profile, so the login's cookie reaches the game
// page. Made when the first view asks, asynchronously, from the loader.
#pragma once

#include <wrl/client.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "browser/engine/webview2/runtime_loader.h"

namespace browser::webview2 {

// %LOCALAPPDATA%\VelnariQuorleth: the player's, never the program's folder;
// empty when the system names no such folder.
std::wstring DefaultUserDataFolder();

class SharedEnvironment {
 public:
  // With the environment, or null and why there is none.
  using Ready = std::function<void(ICoreWebView2Environment* environment, const std::string& why)>;

  SharedEnvironment(Loader loader, std::wstring userDataFolder);
  SharedEnvironment(const SharedEnvironment&) = delete;
  SharedEnvironment& operator=(const SharedEnvironment&) = delete;

  // Calls `ready` once: at once when the environment is known, else when the
  // loader has made it (from the message loop). The id cancels the wait.
  int When(Ready ready);
  void Cancel(int wait);
  // The browser process of `ended` ended: the next view asks for a new
  // environment (once: another view's word for the same one changes nothing).
  void Renew(ICoreWebView2Environment* ended);

 private:
  void Begin();
  void Made(HRESULT result, ICoreWebView2Environment* environment);

  Loader loader_;
  std::wstring userDataFolder_;
  enum class State { None, Making, Made, Failed } state_ = State::None;
  int generation_ = 0;  // of the making under way; an older one's answer is dropped
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  std::string why_;
  std::map<int, Ready> waiting_;
  int nextWait_ = 0;
  // A loader's answer after we have gone reaches nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace browser::webview2
