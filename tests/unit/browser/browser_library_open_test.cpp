// Opening the engine's library on a thread while the main thread uses
// GModule, as GTK does when it builds a widget from a template. The fixture
// opens a module from its constructor, as libsoup does, so it is named as
// one that opens modules.
#include <gmodule.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "browser/engine/webkit/library_open.h"
#include "browser/engine/webkit/webkit_module.h"
#include "platform/host/gtk/render_node.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell_execute.h"

namespace {

using browser::webkit::OpenLibrary;
using browser::webkit::OpensDeeplyBound;

constexpr const char* kOpensModules[] = {LIBRARY_OPEN_FIXTURE};

TEST(LibraryOpen, ALibraryThatOpensAModuleWhileTheMainThreadUsesGModuleLoads) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  setenv("LIBRARY_OPEN_TEST_FD", std::to_string(pipeFds[1]).c_str(), 1);

  auto opening = std::async(std::launch::async,
                            [] { return OpenLibrary(LIBRARY_OPEN_FIXTURE, "library_open_test_entry", kOpensModules); });
  pollfd running{pipeFds[0], POLLIN, 0};
  ASSERT_EQ(poll(&running, 1, 20000), 1) << "the library's constructor did not run";
  // The constructor is running inside the open: GTK's way into the loader.
  auto lookingUp = std::async(std::launch::async, [] {
    GModule* self = g_module_open(nullptr, G_MODULE_BIND_LOCAL);
    gpointer symbol = nullptr;
    bool found = self && g_module_symbol(self, "g_module_open", &symbol);
    if (self) g_module_close(self);
    return found;
  });
  if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready ||
      lookingUp.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // The two wait on each other for ever: no way to end the threads.
    std::fprintf(stderr, "FAILED: the open and the lookup wait on each other\n");
    std::_Exit(1);
  }
  auto opened = opening.get();
  ASSERT_NE(opened.entry, nullptr) << opened.failure;
  EXPECT_EQ(reinterpret_cast<int (*)()>(opened.entry)(), 42);
  EXPECT_TRUE(lookingUp.get());
  unsetenv("LIBRARY_OPEN_TEST_FD");
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(LibraryOpen, AMissingFileOrSymbolSaysWhy) {
  auto missing = OpenLibrary("/nonexistent/library.so", "library_open_test_entry", kOpensModules);
  EXPECT_EQ(missing.entry, nullptr);
  EXPECT_NE(missing.failure.find("/nonexistent/library.so"), std::string::npos) << missing.failure;
  auto noSymbol = OpenLibrary(LIBRARY_OPEN_FIXTURE, "no_such_entry", kOpensModules);
  EXPECT_EQ(noSymbol.entry, nullptr);
  EXPECT_NE(noSymbol.failure.find("no_such_entry"), std::string::npos) << noSymbol.failure;
}

// A library named as one that opens modules that is not there: the file is
// opened all the same, through GModule.
TEST(LibraryOpen, OpensTheFileWhenALibraryThatOpensModulesIsMissing) {
  constexpr const char* kMissing[] = {"/nonexistent/opens-modules.so"};
  auto opened = OpenLibrary(LIBRARY_OPEN_FIXTURE, "library_open_test_entry", kMissing);
  ASSERT_NE(opened.entry, nullptr) << opened.failure;
  EXPECT_EQ(reinterpret_cast<int (*)()>(opened.entry)(), 42);
}

// The engine's own module, opened as the program opens it while GTK's main
// thread holds GModule's lock: a library of WebKit's whose constructor opens a
// module and is not named as one would wait for that lock inside the loader's,
// which GTK's thread wants next.
TEST(LibraryOpen, TheEngineModuleOpensWhileGModuleIsHeld) {
  // The layer's functions the module needs that nothing here calls.
  [[maybe_unused]] static volatile auto keepRenderNode = &host::HasRenderNode;
  [[maybe_unused]] static volatile auto keepShellExecute = &ShellExecuteA;
  [[maybe_unused]] static volatile auto keepDebugString = &OutputDebugStringA;
  if (!OpensDeeplyBound()) GTEST_SKIP() << "opened through GModule in this build, which holds the lock itself";
  for (const char* name : browser::webkit::kModuleOpeningModules) {
    GModule* library = g_module_open(name, G_MODULE_BIND_LOCAL);
    ASSERT_NE(library, nullptr) << name << ": " << g_module_error();
    g_module_make_resident(library);
  }
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  setenv("HOLD_MODULE_LOCK_HELD_FD", std::to_string(held[1]).c_str(), 1);
  setenv("HOLD_MODULE_LOCK_RELEASE_FD", std::to_string(release[0]).c_str(), 1);
  auto holding = std::async(std::launch::async, [] {
    GModule* holder = g_module_open(MODULE_LOCK_FIXTURE, G_MODULE_BIND_LOCAL);
    if (holder) g_module_make_resident(holder);
    return holder != nullptr;
  });
  pollfd isHeld{held[0], POLLIN, 0};
  ASSERT_EQ(poll(&isHeld, 1, 20000), 1) << "the holder never took GModule's lock";

  auto opening = std::async(std::launch::async,
                            [] { return OpenLibrary(ENGINE_MODULE, browser::webkit::kModuleEntry,
                                                    browser::webkit::kModuleOpeningModules); });
  if (opening.wait_for(std::chrono::seconds(50)) != std::future_status::ready) {
    // Let go now, and the holder's next step (a symbol lookup, as GTK's)
    // waits for the loader's lock: the two would wait for ever.
    std::fprintf(stderr, "FAILED: the engine's module waits for GModule's lock: a library it loads opens a module "
                         "from its constructor and must be named in kModuleOpeningModules\n");
    std::_Exit(1);
  }
  ASSERT_EQ(write(release[1], "+", 1), 1);
  ASSERT_TRUE(holding.get());
  auto opened = opening.get();
  EXPECT_NE(opened.entry, nullptr) << opened.failure;
  unsetenv("HOLD_MODULE_LOCK_HELD_FD");
  unsetenv("HOLD_MODULE_LOCK_RELEASE_FD");
  for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
}

}  // namespace
