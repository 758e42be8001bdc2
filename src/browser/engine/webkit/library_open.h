// Opening a shared library off the main thread, beside a running GTK.
#pragma once

#include <span>
#include <string>

namespace browser::webkit {

struct OpenedLibrary {
  void* entry = nullptr;  // the symbol asked for; null when the open failed
  std::string failure;    // why, in the loader's words
};

// Opens `file` (bound at once, its symbols kept to itself, never unloaded)
// and finds `symbol` in it. Its own symbols and its libraries' come before
// the program's in its lookups (RTLD_DEEPBIND): a library of WebKit's size
// refers to them tens of thousands of times, and looked up through the
// program's dozens of libraries first, those references are a third of its
// load.
//
// GLib's module lock matters around such a load: a library that opens a
// module from its constructor takes that lock inside the loader's, and GTK's
// main thread takes the two in the other order, so both could wait for ever.
// GModule holds its lock through its own opens but cannot ask for
// RTLD_DEEPBIND: the libraries of `file` whose constructors open modules are
// named in `openingModules` and opened first through GModule; where one of
// them cannot be, `file` is opened through GModule too.
// Sanitizer builds, whose runtime refuses deep binding, open everything
// through GModule.
OpenedLibrary OpenLibrary(const std::string& file, const char* symbol, std::span<const char* const> openingModules);

// Whether OpenLibrary binds deeply in this build.
bool OpensDeeplyBound();

}  // namespace browser::webkit
