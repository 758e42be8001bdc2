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

namespace {

using browser::webkit::OpenLibrary;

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

}  // namespace
