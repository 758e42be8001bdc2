// What GIO and libX11 would open lazily (dlopen) on the main thread's way to
// the first frame. The dynamic loader holds its lock through a whole load
// (and GModule its own, around one), so each of those opens would wait there
// while a large library loads on another thread: opened first, they cannot.
#pragma once

namespace host {

// Opens them now, once GTK has started: GIO's modules (its file layer, at
// GTK's first theme) and libX11's cursor library (at its first 1-bit
// pixmap). Call from the main thread before starting such a load.
void OpenLazyLibrariesNow();

}  // namespace host
