/*
 * Builds complete HTML pages as strings, with the style inline so that they need no other
 * resource. Each public page function makes its own body and passes it to one shared frame. Text
 * from outside is escaped as it enters the body, because the frame escapes nothing.
 */
#include "browser/engine/page_rules/fault_pages.h"

#include "browser/web_address.h"

namespace browser::page_rules {
namespace {

// All three arguments go in as markup, and the title is used twice, as the window title and as the
// heading.
std::string Page(const std::string& title, const std::string& head, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head + "<title>" + title +
         "</title><style>"
         "html,body{margin:0;height:100%;background:#1d2127;color:#d8dce3;"
         "font:15px/1.6 sans-serif;overflow:hidden}"
         "body{display:flex;align-items:center;justify-content:center}"
         "main{max-width:30em;padding:1em 1.5em;text-align:center}"
         "h1{font-size:19px;margin:0 0 .6em;color:#f0f2f5}"
         ".why{color:#9aa3ae;font-size:13px;word-break:break-all}"
         "a{color:#8cc4ff}"
         "</style></head><body><main><h1>" +
         title + "</h1>" + body + "</main></body></html>";
}

}  // namespace

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so an ampersand it has just written is not escaped again: "a&b<"
  // becomes "a&amp;b&lt;".
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string LoadFailedPage(const std::string& url, const std::string& reason, Retry retry) {
  std::string head;
  std::string body = "<p class=\"why\">" + HtmlEscaped(reason) + "</p>";
  // Any other address gets the reason alone, with no promise of a retry and no link.
  if (browser::IsWebAddress(url)) {
    std::string target = HtmlEscaped(url);
    body += "<p>" + std::to_string(kRetrySeconds) + " 秒后自动重试。";
    // With ByLauncher the sentence about the retry stays, but the page carries neither refresh nor
    // link.
    if (retry == Retry::ByPage) {
      head = "<meta http-equiv=\"refresh\" content=\"" + std::to_string(kRetrySeconds) + ";url=" + target + "\">";
      body += "<a href=\"" + target + "\">立即重试</a>";
    }
    body += "</p>";
  }
  return Page("页面暂时无法打开", head, body);
}

// Plain text with the address unescaped; LoadFailedPage escapes its reason, and escaping here too
// would show the entities.
std::string SentOnReason(const std::string& url) {
  return "it was sent on to an address the launcher does not show: " + url;
}

std::string CrashedPage(const std::string& url) {
  std::string body = "<p>显示这个页面的进程多次意外结束。</p>";
  if (browser::IsWebAddress(url)) body += "<p><a href=\"" + HtmlEscaped(url) + "\">重新加载</a></p>";
  return Page("页面意外终止", "", body);
}

}  // namespace browser::page_rules
