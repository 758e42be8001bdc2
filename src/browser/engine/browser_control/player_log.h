// A line for the player's log: standard error where the program has one (a
// GUI program started by the shell has none; one started with its stderr
// redirected has), and the debugger's output, where a viewer of it sees it.
#pragma once

#include <string>

namespace browser::control {

// `line` without the program's name or the line's end.
void SayToPlayerLog(const std::string& line);

}  // namespace browser::control
