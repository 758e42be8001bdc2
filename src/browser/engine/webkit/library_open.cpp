/*
 * Loads a library and looks up one symbol by one of two routes: through GModule, or through dlopen
 * with deep binding after the listed libraries are in. The build picks the route, and a listed
 * library that fails to open forces GModule. Both routes report failure as a null entry with a
 * text.
 */
#include "browser/engine/webkit/library_open.h"

#include <dlfcn.h>
#include <gmodule.h>

// AddressSanitizer refuses RTLD_DEEPBIND (its interceptors must come first).
#if defined(__SANITIZE_ADDRESS__)
#define DEEP_BINDING_REFUSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in an #if of its own, since a preprocessor without __has_feature could not parse the call.
#define DEEP_BINDING_REFUSED 1
#endif
#endif

namespace browser::webkit {
namespace {

OpenedLibrary OpenThroughGModule(const std::string& file, const char* symbol) {
  OpenedLibrary opened;
  GModule* library = g_module_open(file.c_str(), G_MODULE_BIND_LOCAL);
  if (!library) {
    const char* error = g_module_error();
    opened.failure = error ? error : file + ": cannot be loaded";
    return opened;
  }
  gpointer entry = nullptr;
  // A symbol found at address null counts as missing, because a null entry means failure to the
  // caller.
  if (!g_module_symbol(library, symbol, &entry) || !entry) {
    opened.failure = file + " has no " + symbol;
    g_module_close(library);
    return opened;
  }
  // Only after the symbol is found; until then the library can still be closed.
  g_module_make_resident(library);
  opened.entry = entry;
  return opened;
}

#if !defined(DEEP_BINDING_REFUSED)
bool AlreadyLoaded(const char* name) {
  // RTLD_NOLOAD loads nothing, but a hit adds a reference, which the dlclose gives back.
  void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// Each opened resident, its constructors run under GModule's lock; one the
// process has already loaded is left alone, as its constructors have run.
bool OpenedThroughGModule(std::span<const char* const> libraries) {
  for (const char* name : libraries) {
    if (AlreadyLoaded(name)) continue;
    GModule* library = g_module_open(name, G_MODULE_BIND_LOCAL);
    // Stops at the first failure; those opened before it stay resident.
    if (!library) return false;
    g_module_make_resident(library);
  }
  return true;
}
#endif

}  // namespace

OpenedLibrary OpenLibrary(const std::string& file, const char* symbol, std::span<const char* const> openingModules) {
#if defined(DEEP_BINDING_REFUSED)
  (void)openingModules;
  return OpenThroughGModule(file, symbol);
#else
  // Must come before the dlopen below, which would otherwise run these constructors without
  // GModule's lock.
  if (!OpenedThroughGModule(openingModules)) return OpenThroughGModule(file, symbol);
  OpenedLibrary opened;
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (!library) {
    const char* error = dlerror();
    opened.failure = error ? error : file + ": cannot be loaded";
    return opened;
  }
  opened.entry = dlsym(library, symbol);  // never closed: the library stays
  if (!opened.entry) opened.failure = file + " has no " + symbol;
  return opened;
#endif
}

bool OpensDeeplyBound() {
#if defined(DEEP_BINDING_REFUSED)
  return false;
#else
  // Tells of the build, not of one open: OpenLibrary may still have fallen back to GModule.
  return true;
#endif
}

}  // namespace browser::webkit
