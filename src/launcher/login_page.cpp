/*
 * Looks up the login page address in the settings and falls back to LOGIN_PAGE_URL.
 */
#include "launcher/login_page.h"

#include "settings/settings.h"
#include "settings/web_url.h"

std::string ReadLoginPageUrl() {
  static constexpr settings::SettingPlace kPlace{"VELNARIQUORLETH_LOGIN_URL", "velnariquorleth/launcher.ini",
                                                  "Launcher", "LoginPageUrl"};
  return settings::ReadSetting(kPlace, settings::kWebUrlSetting).value_or(LOGIN_PAGE_URL);
}

const char* kLoginPageUrl() {
  // The static string keeps the returned pointer valid; later setting changes go unseen.
  static const std::string url = ReadLoginPageUrl();
  return url.c_str();
}
