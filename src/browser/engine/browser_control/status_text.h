// Which of the control's status texts name a link. The control reports its
// progress there too ("Waiting for ...", in the player's language); the
// views take the status text as the link under the pointer, as the other
// engine reports it.
#pragma once

#include <string_view>

namespace browser::control {

// An address (a scheme, then no blanks), or empty: the pointer left a link.
bool IsLinkText(std::string_view text);

}  // namespace browser::control
