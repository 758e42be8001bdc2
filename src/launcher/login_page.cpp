#include "launcher/login_page.h"

#include "platform/kernel/settings.h"

std::string ReadLoginPageUrl() {
  static constexpr kernel::SettingPlace kPlace{"VELNARIQUORLETH_LOGIN_URL", "velnariquorleth/launcher.ini", "Launcher",
                                               "LoginPageUrl"};
  return kernel::ReadSetting(kPlace, kernel::kWebUrlSetting).value_or(LOGIN_PAGE_URL);
}

const char* kLoginPageUrl() {
  static const std::string url = ReadLoginPageUrl();
  return url.c_str();
}
