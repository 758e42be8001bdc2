// The program's browser engine on Windows: every view's pane gets the
// platform's WebBrowser control, in edge mode; what a page may open outside
// goes to the player's own browser or mail program.
#pragma once

namespace browser::control {

// Once, at the program's start, before the first view is created.
void InstallControlEngine();

}  // namespace browser::control
