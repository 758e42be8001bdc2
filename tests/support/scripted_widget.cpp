// On our layer a host places an engine's widget over the pane.
#include "platform/host/host.h"
#include "support/scripted_engine.h"

namespace browser::scripted {

std::shared_ptr<host::NativeChild> NewScriptedWidget() { return std::make_shared<host::NativeChild>(); }

}  // namespace browser::scripted
