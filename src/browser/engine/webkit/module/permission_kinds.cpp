/*
 * Names the kind of a WebKit permission request by testing its GObject type against one known type
 * after another; the first match decides, and a user media request is split further by the device
 * it wants.
 */
#include "browser/engine/webkit/module/permission_kinds.h"

namespace browser::webkit {

using page_rules::Permission;

Permission PermissionOf(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return Permission::PointerLock;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // Screen capture has to be ruled out first: the next line knows only two outcomes, and would
    // name such a request Camera or Microphone.
    if (webkit_user_media_permission_is_for_display_device(media)) return Permission::ScreenCapture;
    return webkit_user_media_permission_is_for_video_device(media) ? Permission::Camera : Permission::Microphone;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return Permission::MediaDevices;
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return Permission::Geolocation;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return Permission::Notifications;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return Permission::ClipboardRead;
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) return Permission::ProtectedMedia;
  if (WEBKIT_IS_INSTALL_MISSING_MEDIA_PLUGINS_PERMISSION_REQUEST(request)) return Permission::MediaPlugins;
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) return Permission::StorageAccess;
  // A request type not tested above still gets a kind, so callers need no error case.
  return Permission::Other;
}

}  // namespace browser::webkit
