/*
 * Supplies the factory that gives each pane a ControlEngine around a HostedControl, with outside
 * addresses handed to the shell. Installing it only registers the factory; edge mode is asked for
 * when the first pane is made.
 */
#include "browser/engine/browser_control/control_desktop.h"

#include "browser/engine/browser_control/browser_emulation.h"
#include "browser/engine/browser_control/control_engine.h"
#include "browser/engine/browser_control/hosted_control.h"
#include "browser/engine/browser_control/player_log.h"
#include "platform/shell/shell_execute.h"

namespace browser::control {

void OpenOnDesktop(const std::string& url) {
  ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

EngineFactory ControlEngineFactory() {
  return [](HWND pane, EngineEvents* events) -> std::unique_ptr<Engine> {
    // The control reads it as it is made.
    static const bool edgeMode = UseEdgeModeForThisProgram();
    // Both statics last for the process, so later panes repeat neither the attempt nor the log
    // line.
    static bool said = false;
    if (!edgeMode && !said) {
      said = true;
      SayToPlayerLog("the browser control's edge mode cannot be set: pages show as an old Internet Explorer did");
    }
    ControlEngine::Options options;
    options.openOutside = &OpenOnDesktop;
    // Null when the control cannot be made.
    return ControlEngine::Create(pane, events, &HostedControl::Create, std::move(options));
  };
}

void InstallControlEngine() { SetEngineFactory(ControlEngineFactory()); }

}  // namespace browser::control
