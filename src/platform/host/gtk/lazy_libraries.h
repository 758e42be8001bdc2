// What GIO, GTK and libX11 would open or look up lazily (dlopen, dlsym) on
// the main thread's way to the first frame. The dynamic loader holds its lock
// through a whole load (and GModule its own, around one), so each of those
// would wait there while a large library loads on another thread: done
// first, they cannot.
#pragma once

namespace host {

// Opens them now, once GTK has started: GIO's modules (its file layer, at
// GTK's first theme), the widget types of GTK's tooltip window, and libX11's
// cursor library (at its first 1-bit pixmap). Call from the main thread
// before starting such a load.
void OpenLazyLibrariesNow();

}  // namespace host
