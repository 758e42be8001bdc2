// Replacing a file whole: never through a link planted at its name, never a
// half-written file, nothing left behind when it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/replace_file.h"
#include "support/platform_shell_support.h"

namespace {

using shell_test::ReadFile;
using shell_test::ScopedHome;

// Sorted because a directory walk gives its entries in no set order, so the whole list can be
// compared with an expected one.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlatformShellReplaceFile, WritesANewFileInPlaceOfWhateverHeldTheName) {
  ScopedHome home;
  const std::string folder = home.MakeFolder("place");
  const std::string victim = home.path() + "/victim";
  shell_test::WriteFile(victim, "precious");
  struct Case {
    const char* what;
    void (*plant)(const std::string& path, const std::string& victim);
  } cases[] = {
      {"nothing there", [](const std::string&, const std::string&) {}},
      {"an old file", [](const std::string& path, const std::string&) { shell_test::WriteFile(path, "old and longer"); }},
      {"a symlink to another file", [](const std::string& path, const std::string& v) { (void)!symlink(v.c_str(), path.c_str()); }},
      {"a dangling symlink", [](const std::string& path, const std::string&) { (void)!symlink("/nonexistent/x", path.c_str()); }},
  };
  // The mask is process-wide state and decides the mode the test expects: 0666 with the bits of
  // 022 taken away is 0644. The old mask is put back after the loop.
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder + "/entry.desktop";
    // The name is freed between cases. On a symlink this removes the link and not its target, and
    // a name that is not there is no error.
    std::filesystem::remove(path);
    c.plant(path, victim);
    ASSERT_TRUE(shell::ReplaceFileContents(path, std::string_view("new")));
    // lstat looks at the entry itself. stat would follow a link that had been left in place and
    // report on its target instead.
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "0666 less the umask";
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"entry.desktop"}) << "no temporary file left";
  }
  umask(mask);
  // A folder that is not there: false, and nothing made.
  EXPECT_FALSE(shell::ReplaceFileContents(home.path() + "/missing/entry.desktop", std::string_view("x")));
  // The missing parent folder must not be created on the way either.
  EXPECT_FALSE(std::filesystem::exists(home.path() + "/missing"));
}

}  // namespace
