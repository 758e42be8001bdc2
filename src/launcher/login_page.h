// The operator's login page: a deployment setting. The build's
// LOGIN_PAGE_URL, unless the environment (VELNARIQUORLETH_LOGIN_URL) or the
// key LoginPageUrl in group [Launcher] of velnariquorleth/launcher.ini, in
// the user's or else the system's configuration, names another http or https
// URL.
#pragma once

#include <string>

#ifndef LOGIN_PAGE_URL
#define LOGIN_PAGE_URL "http://127.0.0.1:8765/wdlogin"
#endif

// Read on first use and kept for the life of the process.
const char* kLoginPageUrl();

// Reads the setting now.
std::string ReadLoginPageUrl();
