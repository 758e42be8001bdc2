// ShellExecuteA: the Start pin's desktop entry and icon (for the running
// program only, and only where the system has none), the quoting of its Exec
// line, and opening files and URLs with the user's handler (recorded here).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/shell.h"
#include "support/platform_shell_support.h"
#include "support/recording_shell_desktop.h"

namespace {

using shell_test::ReadFile;
using shell_test::ScopedHome;

// readlink writes no terminator, so the length comes from n; a failure gives an empty string. The
// kernel reports a resolved path, so a symbolic link to this binary has another name.
std::string ThisProgram() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// ShellExecuteA returns its status as a handle: above 32 is success, and the SE_ERR_* codes lie at
// or below it, so the tests compare an int.
int Execute(const char* verb, const std::string& file, const char* directory = nullptr) {
  return static_cast<int>(
      reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, file.c_str(), nullptr, directory, SW_SHOW)));
}

// Builds the bytes directly, without COM or Save, so no launcher entry appears beside the link
// before StartPin runs.
void WriteLink(const std::string& path, const std::string& target, const std::string& arguments) {
  auto bytes = shell::BuildLinkFile({target, arguments});
  shell_test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Declaration order matters: the home is in place before the recorder and outlives it, and
// spawned_ must exist before shellDesktop_ takes its address.
class PlatformShellExecute : public ::testing::Test {
 protected:
  std::string Entry() const { return ReadFile(home_.path() + "/.local/share/applications/velnariquorleth.desktop"); }

  ScopedHome home_;
  std::vector<std::vector<std::string>> spawned_;
  test_support::RecordingShellDesktop shellDesktop_{&spawned_};
};

TEST_F(PlatformShellExecute, StartPinWritesAMenuEntryWithTheLinksTargetAndIcon) {
  std::string link = home_.Desktop() + "/VelnariQuorleth.lnk";
  WriteLink(link, ThisProgram(), "cc");
  EXPECT_GT(Execute("StartPin", home_.path() + "/Desktop\\VelnariQuorleth.lnk"), 32);

  std::string icon = home_.path() + "/.local/share/icons/velnariquorleth.png";
  EXPECT_EQ(Entry(),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=VelnariQuorleth\n"
            "Exec=" + shell::DesktopEntryExec(ThisProgram(), {"cc"}) + "\nIcon=" +
                icon + "\nTerminal=false\nCategories=Game;\n");
  std::string png = ReadFile(icon);
  // 24 bytes reach the end of the height field: signature 8, chunk length 4, chunk type 4, width
  // 4, height 4. Stopping here keeps substr(16, 8) from throwing on a missing icon.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Width and height are big-endian, so 00 00 01 00 is 256. The explicit length 8 keeps the zero
  // bytes, at which a plain literal would end.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\0\0\0\x01\0", 8)) << "the largest application icon, 256 x 256";
  EXPECT_TRUE(spawned_.empty()) << "pinning starts no program";
}

TEST_F(PlatformShellExecute, StartPinAgainReplacesTheEntry) {
  std::string data = home_.MakeFolder("data");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string link = home_.Desktop() + "/VelnariQuorleth.lnk";
  WriteLink(link, ThisProgram(), "cc");
  ASSERT_GT(Execute("StartPin", link), 32);
  std::string entryPath = data + "/applications/velnariquorleth.desktop";
  // Spoiled on purpose, so that a second pin that merely found the file and left it would show.
  shell_test::WriteFile(entryPath, "[Desktop Entry]\nName=tampered\n");

  WriteLink(link, ThisProgram(), "cc \"two words\"");
  ASSERT_GT(Execute("startpin", link), 32) << "verbs ignore case";
  std::string entry = ReadFile(entryPath);
  EXPECT_NE(entry.find("\nExec=" + shell::DesktopEntryExec(ThisProgram(), {"cc", "two words"}) + "\n"),
            std::string::npos)
      << entry;
  EXPECT_EQ(entry.find("tampered"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data + "/applications"))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"velnariquorleth.desktop"});
}

// An entry runs what it names: only the running program, by the name the
// system gives it, is pinned.
TEST_F(PlatformShellExecute, StartPinWritesNoEntryForAnyOtherProgram) {
  const std::string self = ThisProgram();
  const std::string alias = home_.path() + "/alias";
  std::filesystem::create_symlink(self, alias);
  std::string link = home_.Desktop() + "/VelnariQuorleth.lnk";
  // Four near misses: another program, a missing path that begins with our own, a symbolic link
  // that resolves to us, and our bare file name without its folder. A prefix, resolved-path or
  // base-name comparison would let one of them through.
  for (const std::string& target : {std::string("/bin/true"), self + "-missing", alias,
                                    std::filesystem::path(self).filename().string()}) {
    SCOPED_TRACE(target);
    WriteLink(link, target, "cc");
    EXPECT_EQ(Execute("StartPin", link), SE_ERR_NOASSOC);
    EXPECT_EQ(Entry(), "");
  }
}

// A packaged entry of the same id in the system's data folders is the pin:
// no entry of the user's hides it, and one of ours from before it goes.
TEST_F(PlatformShellExecute, StartPinLeavesThePinToAnEntryInTheSystemsDataFolders) {
  std::string vendor = home_.MakeFolder("vendor/applications");
  std::string site = home_.MakeFolder("site");
  std::string link = home_.Desktop() + "/VelnariQuorleth.lnk";
  WriteLink(link, ThisProgram(), "cc");
  shell_test::WriteFile(vendor + "/other.desktop", "[Desktop Entry]\n");
  // XDG_DATA_DIRS lists data roots, so it names vendor, not vendor/applications. The empty site
  // comes first, so the search has to go on past a folder without a match.
  setenv("XDG_DATA_DIRS", (site + ":" + home_.path() + "/vendor").c_str(), 1);
  ASSERT_GT(Execute("StartPin", link), 32) << "an entry of another id is no pin";
  const std::string ours = Entry();
  ASSERT_NE(ours, "");

  shell_test::WriteFile(vendor + "/velnariquorleth.desktop", "[Desktop Entry]\n");
  EXPECT_GT(Execute("StartPin", link), 32) << "the pin is there";
  EXPECT_EQ(Entry(), "") << "ours, unchanged, is gone";
  // Entry() would also be empty for an empty file, so the removal is checked on its own.
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "/.local/share/applications/velnariquorleth.desktop"));

  std::string edited = ours + "NoDisplay=true\n";  // as a menu editor hides an entry
  // One added line makes the text differ from what StartPin wrote, and that difference is what
  // keeps it from being removed as ours.
  shell_test::WriteFile(home_.path() + "/.local/share/applications/velnariquorleth.desktop", edited);
  EXPECT_GT(Execute("StartPin", link), 32);
  EXPECT_EQ(Entry(), edited) << "the user's own stays";
}

TEST_F(PlatformShellExecute, StartPinRefusesWhatIsNotALink) {
  EXPECT_EQ(Execute("StartPin", home_.path() + "/missing.lnk"), SE_ERR_FNF);
  std::string text = home_.path() + "/notes.txt";
  shell_test::WriteFile(text, "x");
  EXPECT_EQ(Execute("StartPin", text), SE_ERR_NOASSOC);
  std::string broken = home_.path() + "/broken.lnk";
  shell_test::WriteFile(broken, "L\0\0\0 not a link");
  EXPECT_EQ(Execute("StartPin", broken), SE_ERR_NOASSOC);
  EXPECT_EQ(Entry(), "") << "nothing pinned";
}

TEST(PlatformShellDesktopEntry, ExecQuotesAndEscapesTwice) {
  // Exec is escaped in two layers: the argument is quoted, with a backslash before a quote,
  // backtick, dollar or backslash, and the result is then escaped as a desktop-file string, which
  // doubles each backslash. So $ becomes \$ and then \\$. A tab or newline is quoted and escaped
  // once, a percent sign is doubled without needing quotes, and an empty argument needs its pair
  // of quotes or it would vanish.
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string exec;  // as it stands in the file
  } cases[] = {
      {"/opt/vq/run", {"cc"}, "/opt/vq/run cc"},
      {"/opt/my games/run", {"cc"}, "\"/opt/my games/run\" cc"},
      {"/opt/a\"b$c`d", {}, "\"/opt/a\\\\\"b\\\\$c\\\\`d\""},
      {"/opt/100%/run", {"%f"}, "/opt/100%%/run %%f"},
      {"/opt/it's", {""}, "\"/opt/it's\" \"\""},
      {"/opt/run", {"a\\b"}, "/opt/run \"a\\\\\\\\b\""},  // a literal backslash is four
      {"/opt/tab\there", {"line\nbreak"}, "\"/opt/tab\\there\" \"line\\nbreak\""},
      {"/opt/~me/x;y&z|w", {"<in>", "*?#()"}, "\"/opt/~me/x;y&z|w\" \"<in>\" \"*?#()\""},
      {"/opt/游戏/启动", {"cc"}, "/opt/游戏/启动 cc"},
      {"/opt/bell\a", {}, ""},  // no way to write it: refused
      {"/opt/\xff", {}, ""},    // not UTF-8: refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(shell::DesktopEntryExec(c.program, c.arguments), c.exec);
  }
}

TEST(PlatformShellDesktopEntry, CommandLinesSplitAsThePlatformSplitsThem) {
  // The lines hold arguments with no program name in front. An empty line gives no argument, while
  // a bare pair of quotes gives one empty argument; inside quotes a doubled quote stands for one,
  // so "a""b" yields a"b.
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"cc", {"cc"}},
      {"  a \t b ", {"a", "b"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\\\\b", {"a\\\\b"}},          // backslashes not before a quote stay
      {"a\\\\\"b c\"", {"a\\b c"}},    // 2n backslashes and a quote: n, then quoting
      {"a\\\"b", {"a\"b"}},            // 2n+1: n and a literal quote
      {"\"\"", {""}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shell::SplitCommandLine(c.line), c.arguments);
  }
}

TEST_F(PlatformShellExecute, OpenHandsUrlsAsTheyAreAndFilesAsAbsoluteUris) {
  // The space, & and $(id) must reach the handler as one unchanged argument, neither
  // percent-encoded nor expanded by a shell.
  std::string url = "https://example.invalid/a b?x=1&y=$(id)";
  EXPECT_GT(Execute(nullptr, url), 32);
  std::string folder = home_.MakeFolder("docs");
  shell_test::WriteFile(folder + "/-rf", "");
  // A name that begins with a dash could be taken for an option; resolved against the directory
  // and turned into a file URI, it no longer begins with one.
  EXPECT_GT(Execute("open", "-rf", folder.c_str()), 32);
  shell_test::WriteFile(folder + "/read me.txt", "");
  EXPECT_GT(Execute("Open", home_.path() + "\\docs\\read me.txt"), 32);
  EXPECT_EQ(spawned_, (std::vector<std::vector<std::string>>{
                          {"open", url},
                          {"open", "file://" + folder + "/-rf"},
                          {"open", "file://" + folder + "/read%20me.txt"},
                      }));
}

TEST_F(PlatformShellExecute, OpenRefusesMissingFilesAndUnknownVerbs) {
  std::string file = home_.path() + "/x.txt";
  shell_test::WriteFile(file, "");
  EXPECT_EQ(Execute(nullptr, ""), SE_ERR_FNF) << "the game window's link buttons pass an empty file";
  EXPECT_EQ(Execute("open", home_.path() + "/missing.txt"), SE_ERR_FNF);
  // The file exists here, so the refusal can come from the verb alone.
  EXPECT_EQ(Execute("print", file), SE_ERR_NOASSOC);
  EXPECT_TRUE(spawned_.empty()) << "a refused request reaches no handler";
  EXPECT_TRUE(shellDesktop_.TakePins().empty());
}

}  // namespace
