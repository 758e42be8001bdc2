// The desktop shortcut on our layer: pinned each time, beside a desktop entry
// and a menu entry that run exactly this program or are not written, never
// through a planted link, and skipped silently when there is no place for it.
// (The link itself, on both platforms: system_shortcut_test.cpp.)
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/desktop_shortcut.h"
#include "platform/com/com.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_link.h"
#include "support/fault_arming.h"
#include "support/platform_shell_support.h"
#include "support/recording_shell_desktop.h"

namespace {

using fault::Point;
using shell_test::ReadFile;
using shell_test::ScopedHome;

std::string ThisExecutable() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

const std::vector<std::string> kBoth{"VelnariQuorleth.desktop", "VelnariQuorleth.lnk"};

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    comBefore_ = CoInitialize(nullptr);
    CoUninitialize();
  }
  void TearDown() override {
    fault::DisarmAll();
    EXPECT_TRUE(spawned_.empty()) << "the shortcut never starts a program";
    EXPECT_EQ(shell::LiveShellLinks(), 0) << "every interface released";
    EXPECT_EQ(CoInitialize(nullptr), comBefore_) << "CoInitialize balanced by CoUninitialize";
    CoUninitialize();
  }

  std::string Link() const { return home_.path() + "/Desktop/VelnariQuorleth.lnk"; }
  std::string Entry() const { return ReadFile(home_.path() + "/.local/share/applications/velnariquorleth.desktop"); }
  std::vector<std::string> Pins() {
    std::vector<std::string> files;
    for (const auto& pin : shellDesktop_.TakePins()) {
      EXPECT_GT(pin.result, 32);
      files.push_back(pin.file);
    }
    return files;
  }

  // In the child that MakeShortcutAs starts: makes the shortcut in the
  // parent's home, and says so.
  bool MadeShortcutAsChild() {
    const char* parentHome = std::getenv("SHORTCUT_TEST_CHILD");
    if (!parentHome) return false;
    setenv("HOME", parentHome, 1);
    CreateDesktopShortcut();
    shellDesktop_.TakePins();  // the parent looks at what they left
    return true;
  }
  // A folder beside this program: the same file system, so a hard link will do.
  static std::string BesideThisProgram(const std::string& name) {
    return std::filesystem::path(ThisExecutable()).parent_path() / (name + "-" + std::to_string(getpid()));
  }
  // This test program, linked in at `program`, runs `test` (which begins
  // with MadeShortcutAsChild) in a process of its own.
  void MakeShortcutAs(const std::string& program, const char* test) {
    std::filesystem::create_directories(std::filesystem::path(program).parent_path());
    ASSERT_EQ(link(ThisExecutable().c_str(), program.c_str()), 0) << std::strerror(errno);
    setenv("SHORTCUT_TEST_CHILD", home_.path().c_str(), 1);
    shell_test::RunResult run = shell_test::Run({program, std::string("--gtest_filter=") + test});
    unsetenv("SHORTCUT_TEST_CHILD");
    ASSERT_EQ(run.status, 0) << run.output;
  }

  ScopedHome home_;
  std::vector<std::vector<std::string>> spawned_;
  test_support::RecordingShellDesktop shellDesktop_{&spawned_};
  HRESULT comBefore_ = S_OK;
};

TEST_F(ShortcutTest, TheLinkIsPinnedAndReadsTheSameToAnotherReader) {
  std::string desktop = home_.Desktop();
  CreateDesktopShortcut();
  EXPECT_EQ(Files(desktop), kBoth);
  EXPECT_EQ(Pins(), std::vector<std::string>{desktop + "\\VelnariQuorleth.lnk"});

  if (shell_test::HaveLnkInfo()) {
    auto report = shell_test::LnkInfo(Link());
    EXPECT_EQ(report.Value("Local path"), ThisExecutable()) << report.text;
    EXPECT_EQ(report.Value("Command line arguments"), "cc") << report.text;
  }
}

TEST_F(ShortcutTest, TheMenuEntryAndTheDesktopsEntryStartTheLauncherWithCc) {
  std::string desktop = home_.Desktop();
  CreateDesktopShortcut();
  for (const std::string& entry : {Entry(), ReadFile(desktop + "/VelnariQuorleth.desktop")}) {
    EXPECT_NE(entry.find("\nExec=" + shell::DesktopEntryExec(ThisExecutable(), {"cc"}) + "\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nName=VelnariQuorleth\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Game;\n"), std::string::npos) << entry;
  }
  EXPECT_EQ(shell_test::DesktopEntryProblems(desktop + "/VelnariQuorleth.desktop"), "");
}

TEST_F(ShortcutTest, AgainRewritesTheDesktopsEntryAndPinsAgain) {
  std::string desktop = home_.Desktop();
  CreateDesktopShortcut();
  shell_test::WriteFile(desktop + "/VelnariQuorleth.desktop", "stale");
  CreateDesktopShortcut();
  EXPECT_EQ(Files(desktop), kBoth);
  EXPECT_NE(ReadFile(desktop + "/VelnariQuorleth.desktop"), "stale");
  EXPECT_EQ(Pins().size(), 2u) << "the pin is asked for at every start without arguments";

  std::filesystem::remove(Link());
  CreateDesktopShortcut();
  EXPECT_EQ(Pins().size(), 1u);
}

TEST_F(ShortcutTest, NoDesktopOrAPathPastMaxPathSkipsSaveAndPin) {
  // The desktop path itself: missing, one that leaves no room for the name,
  // and one past MAX_PATH.
  for (std::size_t length : {std::size_t{0}, std::size_t{250}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    std::string home = home_.path();
    if (length) {
      std::string deep = home_.path() + "/";
      while (deep.size() + 8 + 5 < length) deep += "deep/";
      deep.append(length - 8 - deep.size(), 'h');
      std::filesystem::create_directories(deep + "/Desktop");
      home = deep;
      ASSERT_EQ((home + "/Desktop").size(), length);
    }
    setenv("HOME", home.c_str(), 1);
    CreateDesktopShortcut();
    EXPECT_TRUE(Pins().empty());
    if (length) {
      EXPECT_TRUE(Files(home + "/Desktop").empty());
    }
    EXPECT_FALSE(std::filesystem::exists(home_.path() + "/Desktop")) << "never created";
    EXPECT_EQ(Entry(), "");
  }
}

TEST_F(ShortcutTest, LinksPlantedAtItsFilesOrAtTheirOldTemporaryNamesAreNeverFollowed) {
  const std::string files[] = {home_.Desktop() + "/VelnariQuorleth.lnk", home_.Desktop() + "/VelnariQuorleth.desktop",
                               home_.MakeFolder(".local/share/applications") + "/velnariquorleth.desktop",
                               home_.MakeFolder(".local/share/icons") + "/velnariquorleth.png"};
  for (const char* planted : {"", ".tmp"}) {
    SCOPED_TRACE(std::string("a symlink at the name") + planted);
    std::vector<std::string> victims;
    for (const std::string& file : files) {
      victims.push_back(home_.path() + "/victim-" + std::to_string(victims.size()));
      shell_test::WriteFile(victims.back(), "precious");
      std::filesystem::remove(file + planted);
      ASSERT_EQ(symlink(victims.back().c_str(), (file + planted).c_str()), 0);
    }
    CreateDesktopShortcut();
    EXPECT_EQ(Pins().size(), 1u);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(files); ++i) {
      SCOPED_TRACE(files[i]);
      EXPECT_EQ(ReadFile(victims[i]), "precious");
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(files[i])));
      EXPECT_GT(std::filesystem::file_size(files[i]), 0u);
      expected.push_back(files[i]);
      if (*planted) expected.push_back(files[i] + planted);
    }
    // Our files and the planted links, no temporary file left behind.
    for (const std::string& file : files)
      for (const std::string& name : Files(std::filesystem::path(file).parent_path())) {
        std::string path = std::filesystem::path(file).parent_path() / name;
        EXPECT_NE(std::find(expected.begin(), expected.end(), path), expected.end()) << path;
      }
    for (const std::string& file : files) std::filesystem::remove(file + planted);
  }
}

// This test program, linked in under a folder deep enough for its path to
// take `length` characters, makes the shortcut in a process of its own.
TEST_F(ShortcutTest, AProgramPathPastMaxPathSkipsSaveAndPin) {
  if (MadeShortcutAsChild()) return;
  std::string desktop = home_.Desktop();
  const std::string root = BesideThisProgram("deep");
  for (std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    std::string folder = root;
    while (folder.size() + 20 < length) folder += "/deep";
    std::string program = folder + "/" + std::string(length - folder.size() - 1, 'p');
    ASSERT_EQ(program.size(), length);
    MakeShortcutAs(program, "ShortcutTest.AProgramPathPastMaxPathSkipsSaveAndPin");
    std::filesystem::remove_all(root);
    if (length < MAX_PATH) {
      shell::LinkFile link;
      std::string bytes = ReadFile(Link());
      EXPECT_TRUE(shell::ParseLinkFile({bytes.begin(), bytes.end()}, &link));
      EXPECT_EQ(link.targetPath, program);
      EXPECT_NE(Entry().find("Exec=" + program + " cc\n"), std::string::npos);
      for (const std::string& name : Files(desktop)) std::filesystem::remove(desktop + "/" + name);
      std::filesystem::remove(home_.path() + "/.local/share/applications/velnariquorleth.desktop");
    } else {
      EXPECT_TRUE(Files(desktop).empty()) << "no link to a path cut short";
      EXPECT_EQ(Entry(), "") << "no menu entry running it";
    }
  }
}

// Installed where a careless installer puts it, the program gets a menu
// entry and a desktop entry only when their Exec line, read as GLib reads
// it, runs exactly this program: never a name changed on the way (bytes that
// are not UTF-8, a backslash taken for a separator) nor one GIO refuses (a
// "%", which it looks up before expanding). A link holds UTF-16 names: a
// path with none gets no link either.
TEST_F(ShortcutTest, EntriesOnlyWhenTheirExecRunsExactlyThisProgram) {
  if (MadeShortcutAsChild()) return;
  std::string desktop = home_.Desktop();
  const std::string root = BesideThisProgram("install");
  struct Case {
    std::string folder;
    bool entries;
    bool link;
  } cases[] = {
      {"/Velnari \"Q\" $HOME `id` it's", true, true},
      {"/\xff\xfe", false, false},
      {"/x\\..\\..\\evil", false, true},
      {"/100%", false, true},
      {"/张三 游戏", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string program = root + c.folder + "/velnariquorleth";
    MakeShortcutAs(program, "ShortcutTest.EntriesOnlyWhenTheirExecRunsExactlyThisProgram");
    std::filesystem::remove_all(root);
    std::string menu = Entry(), beside = ReadFile(desktop + "/VelnariQuorleth.desktop");
    if (!c.entries) {
      EXPECT_EQ(menu, "");
      EXPECT_EQ(Files(desktop), c.link ? std::vector<std::string>{"VelnariQuorleth.lnk"} : std::vector<std::string>{});
      continue;
    }
    for (const std::string& entry : {menu, beside}) {
      GKeyFile* file = g_key_file_new();
      ASSERT_TRUE(g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr)) << entry;
      gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
      gchar** argv = nullptr;
      ASSERT_TRUE(exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) << entry;
      EXPECT_EQ(std::vector<std::string>(argv, argv + g_strv_length(argv)),
                (std::vector<std::string>{program, "cc"}));
      g_strfreev(argv);
      g_free(exec);
      g_key_file_free(file);
    }
    shell::LinkFile link;
    std::string bytes = ReadFile(Link());
    EXPECT_TRUE(shell::ParseLinkFile({bytes.begin(), bytes.end()}, &link));
    EXPECT_EQ(link.targetPath, program);
    for (const std::string& name : Files(desktop)) std::filesystem::remove(desktop + "/" + name);
    std::filesystem::remove(home_.path() + "/.local/share/applications/velnariquorleth.desktop");
  }
}

TEST_F(ShortcutTest, ComFailuresLeaveNoFileAndNoPin) {
  std::string desktop = home_.Desktop();
  for (Point failure : {Point::ComCreateInstance, Point::ComPersistFile}) {
    fault::FailNthCall(failure, 1);
    CreateDesktopShortcut();
    EXPECT_TRUE(Files(desktop).empty());
    EXPECT_TRUE(Pins().empty());
  }
  // A failed CoInitialize must not be balanced: the caller's stays open.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  fault::FailNthCall(Point::ComInitialize, 1);
  CreateDesktopShortcut();
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_TRUE(Files(desktop).empty());
  EXPECT_TRUE(Pins().empty());
}

}  // namespace
