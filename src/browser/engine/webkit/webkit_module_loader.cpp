// Finds the WebKitGTK module from the program's own place and loads it once:
// beside the program in the build tree, in the module folder of an installed
// tree (MODULE_DIR_FROM_PROGRAM, relative), so the tree may be moved.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <string>
#include <system_error>

#include "browser/engine/webkit/webkit_module.h"

namespace browser::webkit {
namespace {

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string program(path, static_cast<std::size_t>(n));
  std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? "." : program.substr(0, slash);
}

#ifndef MODULE_DIR_FROM_PROGRAM
#define MODULE_DIR_FROM_PROGRAM "../lib/velnariquorleth"
#endif

const Module* Load() {
  // Only these two files: never one found through a search path.
  std::string folder = ProgramFolder();
  std::string file = folder + "/" + kModuleFile;
  if (access(file.c_str(), F_OK) != 0) file = folder + "/" + MODULE_DIR_FROM_PROGRAM + "/" + kModuleFile;
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "velnariquorleth: cannot load the browser engine: %s\n", dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<ModuleEntry>(dlsym(library, kModuleEntry));
  if (!entry) {
    std::fprintf(stderr, "velnariquorleth: %s is not the browser engine module\n", file.c_str());
    return nullptr;
  }
  return entry();  // kept loaded for the life of the process
}

std::shared_future<const Module*>& Loading() {
  static std::shared_future<const Module*> loading;
  return loading;
}

}  // namespace

// Called from the main thread only, as the engines are.
void BeginLoadingModule() {
  if (Loading().valid()) return;
  try {
    Loading() = std::async(std::launch::async, &Load).share();
  } catch (const std::system_error&) {  // no thread to spare: load when first asked
    Loading() = std::async(std::launch::deferred, &Load).share();
  }
}

const Module* LoadModule() {
  BeginLoadingModule();
  return Loading().get();
}

}  // namespace browser::webkit
