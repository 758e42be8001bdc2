// What the platform's WebBrowser control gives the desktop that installs it
// as the views' engine: its edge mode asked for, and an engine for each view,
// whose pages open outside only in the player's own browser or mail program.
#pragma once

#include <memory>

#include "browser/engine/engine.h"

namespace browser::control {

// Once, at the program's start, before the first view is created: asks for
// Internet Explorer 11's edge mode for this program.
void PrepareControl();
std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events);

}  // namespace browser::control
