// On Windows an engine's browser is a child window of the pane: there is no
// widget for a host to place.
#include "support/scripted_engine.h"

namespace browser::scripted {

std::shared_ptr<host::NativeChild> NewScriptedWidget() { return nullptr; }

}  // namespace browser::scripted
