// The pages a view shows in place of one that could not be shown: clear
// about what happened, in the launcher's language, with a way to try again.
#pragma once

#include <string>

namespace browser::page_rules {

// `url` could not be loaded for `reason` (the engine's own words). A web
// address is tried again every kRetrySeconds: by the page itself (and by a
// link), or by the launcher where the page could not reach the address.
inline constexpr int kRetrySeconds = 10;
enum class Retry { ByPage, ByLauncher };
std::string LoadFailedPage(const std::string& url, const std::string& reason, Retry retry = Retry::ByPage);

// The reason of a page asked for that its server sent on (a redirect) to
// `url`, where no page is shown: the same words on every engine.
std::string SentOnReason(const std::string& url);

// The engine's page process kept ending while it showed `url`.
std::string CrashedPage(const std::string& url);

// `text` as HTML text or as a quoted attribute value.
std::string HtmlEscaped(const std::string& text);

}  // namespace browser::page_rules
