#include "launcher/login_page.h"

#include "platform/shell/settings.h"

std::string ReadLoginPageUrl() {
  static constexpr shell::SettingPlace kPlace{"VELNARIQUORLETH_LOGIN_URL", "velnariquorleth/launcher.ini", "Launcher",
                                               "LoginPageUrl"};
  return shell::ReadSetting(kPlace, shell::kWebUrlSetting).value_or(LOGIN_PAGE_URL);
}

const char* kLoginPageUrl() {
  static const std::string url = ReadLoginPageUrl();
  return url.c_str();
}
