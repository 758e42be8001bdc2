// The caches an engine keeps beside the platform's URL cache (WebView2's
// profile), for the system's code, which sees no engine.
#pragma once

namespace browser {

// Clears them (asynchronously, where the engine does); cookies and what
// pages stored stay.
void ClearEngineProfileCaches();

}  // namespace browser
