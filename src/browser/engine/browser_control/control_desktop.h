// The program's browser engine on Windows where the legacy control shows the
// pages: every view's pane gets the platform's WebBrowser control, in edge
// mode; what a page may open outside goes to the player's own browser or
// mail program.
#pragma once

#include <string>

#include "browser/engine/engine.h"

namespace browser::control {

// The control's engine for a pane; the first asks for the control's edge
// mode for the program.
EngineFactory ControlEngineFactory();

// Once, at the program's start, before the first view is created.
void InstallControlEngine();

// A web address in the player's browser, a mail address in their mail
// program (the page rules let no other through).
void OpenOnDesktop(const std::string& url);

}  // namespace browser::control
