// The WebView2 SDK's header asks for the platform's event-token header by its
// mixed-case name; mingw-w64 ships it in lower case.
#pragma once
#include <eventtoken.h>
