// What a WebKit permission request asks for, in the page rules' terms.
#pragma once

#include <webkit2/webkit2.h>

#include "browser/engine/page_rules/permission_rule.h"

namespace browser::webkit {

page_rules::Permission PermissionOf(WebKitPermissionRequest* request);

}  // namespace browser::webkit
