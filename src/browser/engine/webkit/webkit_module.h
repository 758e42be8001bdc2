// The WebKitGTK engine lives in a module of its own, loaded on a thread from
// the start while the first frame is made: linking WebKit into the program
// would double the time to that frame. The dynamic loader holds its lock
// through the whole load, so the first frame's way must open no library and
// look up no symbol (dlopen, dlsym): it would wait for the load to end.
// The module finds the layer's functions in the program, which exports them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "browser/engine/engine.h"
#include "platform/host/gtk/gtk_native_child.h"
#include "platform/inet/url_cache.h"

namespace browser::webkit {

struct Module {
  // An engine showing its pages inside `holder`, a container widget that the
  // caller owns and has placed over `pane`.
  std::unique_ptr<Engine> (*createEngine)(HWND pane, EngineEvents* events, host::GtkNativeChild* holder);
  inet::UrlCacheStore* (*cacheStore)();
};

// The module's file, next to the program.
inline constexpr char kModuleFile[] = "velnariquorleth-webkit.so";
// The one symbol the module exports: returns its entry points.
inline constexpr char kModuleEntry[] = "velnariquorleth_webkit_module";
using ModuleEntry = const Module* (*)();
// The module's libraries that open modules from their constructors: libsoup
// (it looks for an older libsoup in the process). browser_tests opens the
// module while GModule's lock is held and fails if another one does.
inline constexpr const char* kModuleOpeningModules[] = {"libsoup-3.0.so.0"};

using ModuleWait = unsigned;

// Begins loading the module on a thread of its own, once; from the main
// thread, as soon as the display is open.
void BeginLoadingModule();
// Loads the module (begun by the first call, if not before) and then runs
// `ready` from the main loop with it, or with nullptr (and a line on stderr)
// when it cannot be loaded; the main loop is never held up.
ModuleWait WhenModuleLoaded(std::function<void(const Module*)> ready);
// Drops a `ready` that has not run yet.
void CancelModuleWait(ModuleWait wait);
// The module, loaded at the latest now (waiting for a load begun).
const Module* LoadModule();
// Why LoadModule gives nullptr (the loader's words); empty when it does not.
std::string ModuleLoadFailure();

}  // namespace browser::webkit
