/*
 * Writes one prefixed line to both outputs, flushing stderr so the line does not wait in a buffer.
 */
#include "browser/engine/browser_control/player_log.h"

#include <cstdio>

#include "win32/windows_api.h"

namespace browser::control {

void SayToPlayerLog(const std::string& line) {
  std::string text = "velnariquorleth: " + line + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  ::OutputDebugStringA(text.c_str());
}

}  // namespace browser::control
