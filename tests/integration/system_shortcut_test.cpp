// The desktop shortcut as the shell reads it: written (or rewritten) with the
// executable and "cc" by a start without arguments, and by no other start.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/desktop_shortcut.h"
#include "platform/kernel/kernel.h"
#include "system_fixture.h"
#ifndef _WIN32
#include <unistd.h>

#include "support/recording_shell_desktop.h"
#endif

namespace {

using system_test::ReadShortcut;
using system_test::ShortcutTarget;

// This test program's path, as the system names it.
std::string ThisProgram() {
#ifdef _WIN32
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
#else
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
#endif
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  FILE* f = std::fopen(file.string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

class DesktopShortcutTest : public ::testing::Test {
 protected:
#ifndef _WIN32
  // A pin goes to the test's shell desktop, never to this machine's.
  void TearDown() override { EXPECT_TRUE(spawned_.empty()) << "the shortcut never starts a program"; }
  std::vector<std::vector<std::string>> spawned_;
  test_support::RecordingShellDesktop shellDesktop_{&spawned_};
#endif
  system_test::TestHome home_;
};

}  // namespace

TEST_F(DesktopShortcutTest, WritesTheLinkToThisExecutableWithCc) {
  ASSERT_FALSE(system_test::DesktopFolder().empty());
  CreateDesktopShortcut();
  std::optional<ShortcutTarget> target = ReadShortcut(home_.Shortcut());
  ASSERT_TRUE(target) << home_.Shortcut();
  EXPECT_EQ(target->path, ThisProgram());
  EXPECT_EQ(target->arguments, "cc");
}

TEST_F(DesktopShortcutTest, AgainRewritesAStaleLinkAndADeletedOneComesBack) {
  CreateDesktopShortcut();
  WriteText(home_.Shortcut(), "stale");
  ASSERT_FALSE(ReadShortcut(home_.Shortcut())) << "not a link any more";
  CreateDesktopShortcut();
  std::optional<ShortcutTarget> target = ReadShortcut(home_.Shortcut());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->arguments, "cc");

  std::filesystem::remove(home_.Shortcut());
  CreateDesktopShortcut();
  target = ReadShortcut(home_.Shortcut());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path, ThisProgram());
}

// The whole program: a start with an empty command line makes the shortcut.
TEST_F(LauncherTest, AStartWithoutArgumentsPutsTheShortcutOnTheDesktop) {
#ifndef _WIN32
  std::vector<std::vector<std::string>> opened;
  test_support::RecordingShellDesktop shellDesktop(&opened);
#endif
  Then([&] { desk::AltF4(); });
  RunLauncher("");
  std::optional<ShortcutTarget> target = ReadShortcut(home_.Shortcut());
  ASSERT_TRUE(target) << home_.Shortcut();
  EXPECT_EQ(target->path, ThisProgram());
  EXPECT_EQ(target->arguments, "cc");
#ifndef _WIN32  // the pin and the menu entry are our desktop's (the taskbar's pin shows nothing under Wine)
  auto pins = shellDesktop.TakePins();
  ASSERT_EQ(pins.size(), 1u);
  EXPECT_GT(pins[0].result, 32);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(std::filesystem::exists(home_.path() / ".local/share/applications/velnariquorleth.desktop"));
#endif
}

// A start from the shortcut, or with any other argument, touches neither the
// desktop nor the menu.
TEST_F(LauncherTest, AStartWithAnyArgumentTouchesNeitherTheDesktopNorTheMenu) {
#ifndef _WIN32
  std::vector<std::vector<std::string>> opened;
  test_support::RecordingShellDesktop shellDesktop(&opened);
#endif
  for (const char* commandLine : {"cc", "x", " "}) {
    SCOPED_TRACE(commandLine);
    Then([&] { desk::AltF4(); });
    RunLauncher(commandLine);
    EXPECT_FALSE(std::filesystem::exists(home_.Shortcut()));
#ifndef _WIN32  // the menu entry and the pin are our desktop's
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "Desktop/VelnariQuorleth.desktop"));
    EXPECT_FALSE(std::filesystem::exists(home_.path() / ".local/share/applications"));
    EXPECT_TRUE(shellDesktop.TakePins().empty());
#endif
  }
}
