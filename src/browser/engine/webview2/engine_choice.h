// Which engine shows the pages on Windows: WebView2 where its runtime is
// found, else the legacy WebBrowser control; an operator's launcher.ini
// ([Launcher] Engine=auto|webview2|legacy) may keep the legacy control.
#pragma once

#include <optional>
#include <string>

namespace browser::webview2 {

enum class EngineSetting { Auto, WebView2, Legacy };

// The setting's value, without regard to case; nothing for another word.
std::optional<EngineSetting> ParseEngineSetting(const std::string& value);
bool IsEngineSettingValue(const std::string& value);

struct EngineChoice {
  bool webView2 = false;
  std::string line;  // for the player's log: which engine runs, and why
};

// `runtimeVersion` is the runtime found, empty with `why` when none is.
EngineChoice ChooseEngine(EngineSetting setting, const std::string& runtimeVersion, const std::string& why);

// The setting as the operator and the player gave it (the environment
// variable VELNARIQUORLETH_ENGINE, then launcher.ini); Auto when none is.
EngineSetting ReadEngineSetting();

}  // namespace browser::webview2
