/*
 * Turns WebKit's permission and login requests into the page rules' terms and carries out the
 * verdict on the request itself. A permission is first classified by its GObject type, then
 * allowed or denied by the caller's rule object, which keeps state between calls. A login is
 * judged by comparing the asking origin with the top page's addresses.
 */
#include "browser/engine/webkit/module/page_requests.h"

#include <string>

#include "browser/engine/page_rules/page_rules.h"
#include "platform/kernel/kernel.h"

namespace browser::webkit {

using page_rules::Permission;

Permission PermissionOf(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return Permission::PointerLock;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    if (webkit_user_media_permission_is_for_display_device(media)) return Permission::ScreenCapture;
    // A request for camera and microphone together has a video device too, so it is judged as
    // Camera; Microphone means no video was asked for.
    return webkit_user_media_permission_is_for_video_device(media) ? Permission::Camera : Permission::Microphone;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return Permission::MediaDevices;
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return Permission::Geolocation;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return Permission::Notifications;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return Permission::ClipboardRead;
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) return Permission::ProtectedMedia;
  if (WEBKIT_IS_INSTALL_MISSING_MEDIA_PLUGINS_PERMISSION_REQUEST(request)) return Permission::MediaPlugins;
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) return Permission::StorageAccess;
  return Permission::Other;
}

void AnswerPermission(WebKitPermissionRequest* request, page_rules::PermissionRule& rule, bool mayHoldPointer,
                      std::string_view pageUrl) {
  Permission what = PermissionOf(request);
  // The clock gives microseconds and the rule takes milliseconds: 5,000,000 becomes 5000. The
  // engine stamps the player's button presses for this same rule from the same clock, so the two
  // must keep one unit.
  if (rule.Grant(what, mayHoldPointer, g_get_monotonic_time() / 1000)) {
    webkit_permission_request_allow(request);
    return;
  }
  webkit_permission_request_deny(request);
  std::string line = std::string("refused: ") + page_rules::NameOf(what) + ", asked by " + page_rules::ForLine(pageUrl);
  ::OutputDebugStringA(line.c_str());
}

bool RefuseLogin(WebKitAuthenticationRequest* request, std::string_view topUrl, std::string_view loadingUrl) {
  // False leaves the request unanswered here, so WebKit goes on to its own login box.
  if (webkit_authentication_request_is_for_proxy(request)) return false;
  WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request);
  char* text = origin ? webkit_security_origin_to_string(origin) : nullptr;
  std::string asking = text ? text : "";
  g_free(text);
  if (origin) webkit_security_origin_unref(origin);
  // Matching either address is enough: with site A shown and site B loading, a login from A or B
  // passes and one from C is cancelled.
  if (page_rules::IsOfOrigin(topUrl, asking) || page_rules::IsOfOrigin(loadingUrl, asking)) return false;
  webkit_authentication_request_cancel(request);
  ::OutputDebugStringA(("a login asked by another site than the page's refused: " + page_rules::ForLine(asking)).c_str());
  return true;
}

}  // namespace browser::webkit
