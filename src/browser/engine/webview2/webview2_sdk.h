// The WebView2 SDK's interfaces (a system include of the build's; its IID_
// constants are defined in the header itself), after the platform's API.
#pragma once

#include "win32/windows_api.h"

#include <WebView2.h>
