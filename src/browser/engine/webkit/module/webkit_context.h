// The one web context of the process: a persistent network session shared
// by every view (the login cookie reaches the game page), its data and cache
// under the user's data and cache folders.
#pragma once

#include <webkit2/webkit2.h>

namespace browser::webkit {

WebKitWebContext* SharedWebContext();
WebKitWebsiteDataManager* SharedWebsiteDataManager();
// The settings every view shares.
WebKitSettings* SharedSettings();

}  // namespace browser::webkit
