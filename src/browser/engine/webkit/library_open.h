// Opening a shared library off the main thread, beside a running GTK.
#pragma once

#include <string>

namespace browser::webkit {

struct OpenedLibrary {
  void* entry = nullptr;  // the symbol asked for; null when the open failed
  std::string failure;    // why, in the loader's words
};

// Opens `file` (bound at once, its symbols kept to itself, never unloaded)
// and finds `symbol` in it. The open holds GLib's module lock for its whole
// length: libraries that open modules from their constructors (libsoup does)
// take that lock inside the loader's, and GTK's main thread takes the two in
// the other order, so a bare dlopen on a thread can leave both waiting.
OpenedLibrary OpenLibrary(const std::string& file, const char* symbol);

}  // namespace browser::webkit
