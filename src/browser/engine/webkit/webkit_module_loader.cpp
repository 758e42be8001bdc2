// Finds the WebKitGTK module from the program's own place and loads it once:
// beside the program in the build tree, in the module folder of an installed
// tree (MODULE_DIR_FROM_PROGRAM, relative), so the tree may be moved.
#include <sys/resource.h>
#include <unistd.h>

#include <glib.h>

#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <system_error>

#include "browser/engine/webkit/library_open.h"
#include "browser/engine/webkit/webkit_module.h"
#include "log/player_log.h"
#include "platform/host/gtk/start_trace.h"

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

struct Loaded {
  const Module* module = nullptr;
  std::string failure;  // why there is no module
};

// WebKit reserves address space for its script engine at its first use, and
// where the process may not have enough it ends the process (WebKitGTK 2.50:
// below about 5.7 GiB). Under a smaller limit the engine is not loaded.
constexpr rlim_t kEngineAddressSpace = rlim_t{6} << 30;

// Why the process's address space cannot hold the engine; empty when it can.
std::string AddressSpaceTooSmall() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kEngineAddressSpace)
    return {};
  return "the address space is limited to " + std::to_string(limit.rlim_cur >> 20) + " MiB, and the engine needs " +
         std::to_string(kEngineAddressSpace >> 20) + " MiB";
}

Loaded Load() {
  // Only these two files: never one found through a search path.
  std::string folder = ProgramFolder();
  std::string file = folder + "/" + kModuleFile;
  if (access(file.c_str(), F_OK) != 0) file = folder + "/" + MODULE_DIR_FROM_PROGRAM + "/" + kModuleFile;
  Loaded loaded;
  OpenedLibrary library;
  library.failure = AddressSpaceTooSmall();
  if (library.failure.empty()) {
    host::TraceStep("module open");
    library = OpenLibrary(file, kModuleEntry, kModuleOpeningModules);
    host::TraceStep("module opened");
  }
  if (!library.entry) {
    loaded.failure = library.failure;
    SayToPlayerLog("cannot load the browser engine: " + loaded.failure);
    return loaded;
  }
  auto entry = reinterpret_cast<ModuleEntry>(library.entry);
  loaded.module = entry();  // kept loaded for the life of the process
  return loaded;
}

std::shared_future<Loaded>& Loading() {
  static std::shared_future<Loaded> loading;
  return loading;
}

struct Waiting {
  std::map<ModuleWait, std::function<void(const Module*)>> ready;
  ModuleWait next = 1;
  bool scheduled = false;
  bool ended = false;  // the load has ended, as the main loop knows
};

Waiting& Waits() {
  static Waiting waits;
  return waits;
}

// On the main loop once the load has ended; each `ready` is taken out before
// it runs, as it may add or cancel others.
gboolean RunReady(gpointer) {
  Waiting& w = Waits();
  w.scheduled = false;
  w.ended = true;
  const Module* module = Loading().get().module;
  while (!w.ready.empty()) {
    auto it = w.ready.begin();
    std::function<void(const Module*)> ready = std::move(it->second);
    w.ready.erase(it);
    ready(module);
  }
  return G_SOURCE_REMOVE;
}

void ScheduleReady() {
  Waiting& w = Waits();
  if (w.scheduled) return;
  w.scheduled = true;
  g_idle_add(&RunReady, nullptr);
}

// Called from the main thread only, as the engines are.
void BeginLoading() {
  if (Loading().valid()) return;
  try {
    // The main loop's own state stays with it: the thread only queues the run
    // (a second run beside a scheduled one finds nothing waiting).
    Loading() = std::async(std::launch::async, [] {
      Loaded loaded = Load();
      g_idle_add(&RunReady, nullptr);
      return loaded;
    }).share();
  } catch (const std::system_error&) {  // no thread to spare: load on the main loop
    Loading() = std::async(std::launch::deferred, &Load).share();
    ScheduleReady();
  }
}

}  // namespace

void BeginLoadingModule() { BeginLoading(); }

ModuleWait WhenModuleLoaded(std::function<void(const Module*)> ready) {
  Waiting& w = Waits();
  ModuleWait id = w.next++;
  w.ready.emplace(id, std::move(ready));
  BeginLoading();
  if (w.ended) ScheduleReady();
  return id;
}

void CancelModuleWait(ModuleWait wait) { Waits().ready.erase(wait); }

const Module* LoadModule() {
  BeginLoading();
  return Loading().get().module;
}

std::string ModuleLoadFailure() {
  BeginLoading();
  return Loading().get().failure;
}

}  // namespace browser::webkit
