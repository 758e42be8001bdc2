// The desktop folder from the XDG user dirs, and the bounded append that
// composes paths in fixed buffers.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/shell/crt_string.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_paths.h"
#include "support/platform_shell_support.h"

namespace {

using shell_test::ScopedHome;

// The '?' fill exposes a call that reports success without writing a path; a FALSE result becomes
// "<failed>", which cannot be mistaken for a folder.
std::string Desktop(BOOL create = FALSE, int csidl = CSIDL_DESKTOPDIRECTORY) {
  char buffer[MAX_PATH];
  std::memset(buffer, '?', sizeof buffer);
  return SHGetSpecialFolderPathA(nullptr, buffer, csidl, create) ? std::string(buffer) : std::string("<failed>");
}

TEST(PlatformShellFolders, DesktopComesFromUserDirsWithHomeExpanded) {
  // The cases cover a commented-out line, blanks around the key, a trailing slash that is dropped,
  // the escapes \" and \$, and a key that merely starts with the right name. A value that begins
  // with neither $HOME nor a slash gives way to the default.
  struct Case {
    const char* file;      // user-dirs.dirs content
    const char* expected;  // under HOME; "/..." is absolute
  } cases[] = {
      {"# XDG_DESKTOP_DIR=\"$HOME/Wrong\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "Schreibtisch"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n  XDG_DESKTOP_DIR = \"$HOME/桌面/\"\n", "桌面"},
      {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\$1\"\n", "My \"Desk\" $1"},
      {"XDG_DESKTOP_DIR=\"/tmp\"\n", "/tmp"},
      {"XDG_DESKTOP_DIR=relative\nXDG_DESKTOP_DIR=\"elsewhere\"\n", "Desktop"},  // not valid: the default
      {"XDG_DESKTOP_DIRX=\"$HOME/No\"\n", "Desktop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedHome home;
    shell_test::WriteFile(home.MakeFolder(".config") + "/user-dirs.dirs", c.file);
    std::string expected = c.expected[0] == '/' ? c.expected : home.path() + "/" + c.expected;
    // The lookup is not asked to create anything here, so the expected folder has to exist first.
    if (c.expected[0] != '/') home.MakeFolder(c.expected);
    EXPECT_EQ(Desktop(), expected);
  }
}

TEST(PlatformShellFolders, AUserDirsValueWithANulNamesNoFolder) {
  using namespace std::string_literals;
  std::string desktop;
  // The s suffix keeps the NUL inside the text; a plain literal would end at it and test a cut
  // line instead.
  EXPECT_FALSE(shell::DesktopFromUserDirsText("XDG_DESKTOP_DIR=\"$HOME/De\0sk\"\n"s, "/home/p", &desktop));
  EXPECT_TRUE(shell::DesktopFromUserDirsText("XDG_DESKTOP_DIR=\"$HOME/Desk\"\n"s, "/home/p", &desktop));
  EXPECT_EQ(desktop, "/home/p/Desk");
}

TEST(PlatformShellFolders, WithoutUserDirsTheDesktopIsHomeDesktop) {
  ScopedHome home;
  EXPECT_EQ(Desktop(), "<failed>") << "not created: a missing folder fails";
  std::string desktop = home.Desktop();
  EXPECT_EQ(Desktop(), desktop);
  EXPECT_EQ(Desktop(FALSE, CSIDL_DESKTOP), desktop);
  EXPECT_EQ(Desktop(FALSE, 0x0005), "<failed>") << "other folders are not known";
}

TEST(PlatformShellFolders, ConfigHomeAndCreation) {
  ScopedHome home;
  std::string config = home.MakeFolder("elsewhere/config");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  shell_test::WriteFile(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/a/b\"\n");
  // a/b is named but missing, so this fails until the create call makes both levels; the last
  // call, again without create, finds them on disk.
  EXPECT_EQ(Desktop(), "<failed>");
  EXPECT_EQ(Desktop(TRUE), home.path() + "/a/b") << "create makes the missing folders";
  EXPECT_EQ(Desktop(), home.path() + "/a/b");
}

TEST(PlatformShellFolders, ADesktopPathPastMaxPathFails) {
  ScopedHome home;
  // Home, a slash and this name come to MAX_PATH + 1 characters. The folder does exist, so the
  // failure has to come from the length.
  std::string deep(MAX_PATH - home.path().size(), 'd');
  std::string folder = home.MakeFolder(deep);
  shell_test::WriteFile(home.MakeFolder(".config") + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + folder + "\"\n");
  EXPECT_EQ(Desktop(), "<failed>");
}

TEST(PlatformShellStrcatS, AppendsOnlyWhatFitsAndNeverWritesPastTheBuffer) {
  struct Case {
    const char* start;
    const char* add;
    std::size_t size;
    int result;
    const char* after;
  } cases[] = {
      {"C:", "\\x", 8, 0, "C:\\x"},
      {"abc", "defg", 8, 0, "abcdefg"},  // exactly fills, terminator included
      {"abc", "defgh", 8, ERANGE, ""},   // one over: refused, emptied
      {"", "", 1, 0, ""},
      {"", "a", 1, ERANGE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.add);
    // The real array is larger than the size passed, so the '#' bytes from c.size on act as a
    // fence. For size 8, abc and defg need 3 + 4 + 1 = 8 and fit; defgh needs 9 and is refused.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, c.start);
    EXPECT_EQ(strcat_s(buffer, c.size, c.add), c.result);
    EXPECT_STREQ(buffer, c.after);
    for (std::size_t i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i << " past the buffer";
  }
}

TEST(PlatformShellStrcatS, BadArgumentsAreRefused) {
  // No terminator within the size means there is no end to append at; the call refuses and empties
  // the string.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(strcat_s(unterminated, sizeof unterminated, "x"), EINVAL);
  EXPECT_EQ(unterminated[0], 0);
  char buffer[4] = "ab";
  EXPECT_EQ(strcat_s(buffer, sizeof buffer, nullptr), EINVAL);
  EXPECT_EQ(strcat_s(nullptr, 4, "x"), EINVAL);
  EXPECT_EQ(strcat_s(buffer, 0, "x"), EINVAL);
}

}  // namespace
