#include "browser/engine/browser_control/control_factory.h"

#include "browser/engine/browser_control/browser_emulation.h"
#include "browser/engine/browser_control/control_engine.h"
#include "browser/engine/browser_control/hosted_control.h"
#include "log/player_log.h"
#include "platform/shell/shell_execute.h"

namespace browser::control {

// The page rules let only web addresses and mail through, as ForDesktop
// gives them: nothing in them can end the handler's quoted argument.
void OpenOnDesktop(const std::string& url) {
  ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void PrepareControl() {
  // Held to the process's end.
  static const EdgeModeForProgram edgeMode(ProgramFileName());
  if (!edgeMode.Set())
    SayToPlayerLog("the browser control's edge mode cannot be set: pages show as an old Internet Explorer did");
}

std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events) {
  ControlEngine::Options options;
  options.openOutside = &OpenOnDesktop;
  return ControlEngine::Create(pane, events, &HostedControl::Create, std::move(options));
}

}  // namespace browser::control
