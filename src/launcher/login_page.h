// The operator's login page: a deployment setting built into the program
// (the build's LOGIN_PAGE_URL).
#pragma once

#ifndef LOGIN_PAGE_URL
#define LOGIN_PAGE_URL "http://127.0.0.1:8765/wdlogin"
#endif

inline constexpr const char* kLoginPageUrl = LOGIN_PAGE_URL;
