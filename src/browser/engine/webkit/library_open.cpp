#include "browser/engine/webkit/library_open.h"

#include <gmodule.h>

namespace browser::webkit {

OpenedLibrary OpenLibrary(const std::string& file, const char* symbol) {
  OpenedLibrary opened;
  GModule* library = g_module_open(file.c_str(), G_MODULE_BIND_LOCAL);
  if (!library) {
    const char* error = g_module_error();
    opened.failure = error ? error : file + ": cannot be loaded";
    return opened;
  }
  gpointer entry = nullptr;
  if (!g_module_symbol(library, symbol, &entry) || !entry) {
    opened.failure = file + " has no " + symbol;
    g_module_close(library);
    return opened;
  }
  g_module_make_resident(library);
  opened.entry = entry;
  return opened;
}

}  // namespace browser::webkit
