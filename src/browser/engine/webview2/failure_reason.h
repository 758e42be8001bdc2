// What WebView2 reports of a failure, in the words of the launcher's page
// and log.
#pragma once

#include <string>

#include "browser/engine/webview2/webview2_sdk.h"

namespace browser::webview2 {

// A navigation that ended without its page; `httpStatus` is 0 when unknown.
std::string NavigationFailure(COREWEBVIEW2_WEB_ERROR_STATUS status, int httpStatus);
// A process of the browser's that ended or stopped answering.
std::string ProcessFailure(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

}  // namespace browser::webview2
