/*
 * Turns WebView2's failure codes into short phrases for people to read. Both functions depend on
 * their arguments alone and have a default phrase for codes without a case of their own.
 * Navigation phrases group related codes and then append the status number, so the exact cause can
 * still be told from the text.
 */
#include "browser/engine/webview2/failure_reason.h"

namespace browser::webview2 {

std::string NavigationFailure(COREWEBVIEW2_WEB_ERROR_STATUS status, int httpStatus) {
  std::string words;
  switch (status) {
    // Five certificate faults share one phrase; only the number added at the end tells an expired
    // certificate from a revoked one.
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID: words = "the server's certificate is not valid"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT: words = "cannot connect to the server"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT: words = "the server did not answer in time"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE: words = "the server's answer is not valid"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET: words = "the connection was broken"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED: words = "the computer is not connected to a network"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED: words = "the server's name was not found"; break;
    case COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED: words = "the server's redirect failed"; break;
    // A proxy that wants credentials is reported in the same words as a server that does.
    case COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED:
    case COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED: words = "the server asks for a login"; break;
    default:
      // The HTTP status matters only when no case above matched: 404 gives "the server answered
      // HTTP 404", while anything below 400, including 0 for unknown, gives the general phrase.
      words = httpStatus >= 400 ? "the server answered HTTP " + std::to_string(httpStatus) : "the page could not be loaded";
      break;
  }
  return words + " (WebView2 status " + std::to_string(static_cast<int>(status)) + ")";
}

std::string ProcessFailure(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED: return "the browser process ended";
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED: return "the page's process ended";
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE: return "the page's process stopped answering";
    case COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED: return "a frame's process ended";
    case COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED: return "the graphics process ended";
    // Also catches kinds that a newer runtime may report and this switch does not list.
    default: return "a helper process of the browser's ended";
  }
}

}  // namespace browser::webview2
