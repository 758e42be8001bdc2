/*
 * Passes the request on to the engine layer's own clearing.
 */
#include "browser/engine_caches.h"

#include "browser/engine/engine.h"

namespace browser {

void ClearEngineProfileCaches() { ClearEngineCaches(); }

}  // namespace browser
