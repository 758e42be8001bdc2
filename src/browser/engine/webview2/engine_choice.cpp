/*
 * Decides between WebView2 and the legacy control, and words the reason for the log.
 * ReadEngineSetting gets the operator's word, parsed by the same function that validates it, and
 * ChooseEngine weighs the resulting setting against the runtime that was found.
 */
#include "browser/engine/webview2/engine_choice.h"

#include "settings/settings.h"

namespace browser::webview2 {
namespace {

// Changes ASCII letters only, whatever the locale: "WebView2" becomes "webview2".
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::optional<EngineSetting> ParseEngineSetting(const std::string& value) {
  std::string word = Lower(value);
  if (word == "auto") return EngineSetting::Auto;
  if (word == "webview2") return EngineSetting::WebView2;
  if (word == "legacy") return EngineSetting::Legacy;
  return std::nullopt;
}

bool IsEngineSettingValue(const std::string& value) { return ParseEngineSetting(value).has_value(); }

EngineChoice ChooseEngine(EngineSetting setting, const std::string& runtimeVersion, const std::string& why) {
  // Tested first, so that legacy wins even where a runtime is installed. Asking for WebView2
  // without a runtime still gives the legacy control; it differs from Auto only in the line
  // logged.
  if (setting == EngineSetting::Legacy)
    return {false, "the pages show in the legacy browser control, as the setting Engine=legacy asks"};
  if (!runtimeVersion.empty()) return {true, "the pages show in WebView2 (runtime " + runtimeVersion + ")"};
  if (setting == EngineSetting::WebView2)
    return {false, "the setting Engine=webview2 asks for WebView2, but " + why +
                       ": the pages show in the legacy browser control"};
  return {false, "the pages show in the legacy browser control: " + why};
}

EngineSetting ReadEngineSetting() {
  static constexpr settings::SettingPlace kPlace{"VELNARIQUORLETH_ENGINE", "velnariquorleth/launcher.ini", "Launcher",
                                               "Engine"};
  static constexpr settings::SettingKind kKind{IsEngineSettingValue, "auto, webview2 or legacy"};
  std::optional<std::string> value = settings::ReadSetting(kPlace, kKind);
  return value ? ParseEngineSetting(*value).value_or(EngineSetting::Auto) : EngineSetting::Auto;
}

}  // namespace browser::webview2
