// What a page asks of its view besides pages: permissions (the pointer, the
// camera, the player's position...) and HTTP logins, each answered as the
// page rules say. The engine keeps the rule's state; these read WebKit's
// requests and answer them.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "browser/engine/page_rules/permission_rule.h"

namespace browser::webkit {

// What the request asks for, in the page rules' terms.
page_rules::Permission PermissionOf(WebKitPermissionRequest* request);

// Allows or denies `request` by `rule` (`mayHoldPointer`: the view is the
// game view), and says so in the diagnostics when it denies.
void AnswerPermission(WebKitPermissionRequest* request, page_rules::PermissionRule& rule, bool mayHoldPointer,
                      std::string_view pageUrl);

// True when the login `request` is refused (cancelled): it comes from
// another site than the top page's, `topUrl` (shown) or `loadingUrl` (being
// loaded in its place, or empty). A proxy's, or the page's own, goes to
// the engine's own box.
bool RefuseLogin(WebKitAuthenticationRequest* request, std::string_view topUrl, std::string_view loadingUrl);

}  // namespace browser::webkit
