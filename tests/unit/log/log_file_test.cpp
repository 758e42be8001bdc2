// The player's log file: where it is, what each line holds, its one
// rotation, and a link planted in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "log/player_log.h"
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Read(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with its end";
  return lines;
}

const std::regex kStamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}Z (.*))");

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // A state folder of the test's own; on Windows the log is the test
    // prefix's own %LOCALAPPDATA%\VelnariQuorleth\launcher.log.
    char folder[] = "/tmp/velnariquorleth-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    setenv("XDG_STATE_HOME", folder, 1);
#endif
    path_ = player_log::Start("log test started");
    ASSERT_FALSE(path_.empty());
  }
  void TearDown() override {
    player_log::Stop();
    fs::remove(PathOf(path_));
    fs::remove(PathOf(path_ + ".1"));
#ifndef _WIN32
    fs::remove_all(root_);
    unsetenv("XDG_STATE_HOME");
#endif
  }
  std::string path_;
  std::string root_;
};

TEST_F(LogFileTest, EachLineGoesInWithItsTimeAndWithoutSecrets) {
#ifdef _WIN32
  EXPECT_NE(path_.find("\\VelnariQuorleth\\launcher.log"), std::string::npos) << path_;
#else
  EXPECT_EQ(path_, root_ + "/velnariquorleth/launcher.log");
  EXPECT_EQ(fs::status(root_ + "/velnariquorleth").permissions() & fs::perms::all, fs::perms::owner_all);
#endif
  SayToPlayerLog("cannot load https://login.example/wdlogin?ticket=s3cret: the server is down");
  SayToPlayerLog("a page said \x1b[2J\r\nforged line");
  player_log::SayWhileEnding("ended by signal SIGTERM (asked to end)");
  std::vector<std::string> lines = Lines(Read(path_));
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kStamped)) << line;
    texts.push_back(m[1]);
  }
  // The file may hold earlier runs' lines above these (on Windows).
  ASSERT_GE(texts.size(), 4u);
  texts.erase(texts.begin(), texts.end() - 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"log test started",
                                             "cannot load https://login.example/wdlogin: the server is down",
                                             "a page said ?[2J??forged line", "ended by signal SIGTERM (asked to end)"}));
}

// A full file moves aside once: the log and the one before it, each below
// the limit, and no line cut between them.
TEST_F(LogFileTest, AFullFileBecomesLauncherLog1AndANewOneStarts) {
  const std::string line(1000, 'x');
  const std::size_t count = 2 * player_log::kLargestLogFile / 1000 + 50;
  for (std::size_t i = 0; i < count; ++i) SayToPlayerLog(std::to_string(i) + " " + line);
  std::string now = Read(path_), before = Read(path_ + ".1");
  EXPECT_LE(now.size(), player_log::kLargestLogFile);
  EXPECT_LE(before.size(), player_log::kLargestLogFile);
  EXPECT_GT(before.size(), player_log::kLargestLogFile - 1100) << "filled before it moved";
  std::vector<std::string> newest = Lines(now), older = Lines(before);
  ASSERT_FALSE(newest.empty());
  ASSERT_FALSE(older.empty());
  EXPECT_NE(newest.back().find(std::to_string(count - 1) + " x"), std::string::npos) << "the last line is in the log";
  std::smatch m;
  ASSERT_TRUE(std::regex_match(older.back(), m, kStamped));
  ASSERT_TRUE(std::regex_match(newest.front(), m, kStamped));
  long last = std::stol(older.back().substr(25)), first = std::stol(newest.front().substr(25));
  EXPECT_EQ(first, last + 1) << "the next line starts the new file";
  EXPECT_FALSE(fs::exists(PathOf(path_ + ".2")));
}

#ifndef _WIN32  // a link in the log's place: the layer's own rule
TEST_F(LogFileTest, ALinkPlantedInItsPlaceIsNeverWrittenThrough) {
  player_log::Stop();
  fs::remove(path_);
  std::string elsewhere = root_ + "/elsewhere";
  std::ofstream(elsewhere) << "kept\n";
  fs::create_symlink(elsewhere, path_);
  EXPECT_EQ(player_log::Start("started again"), "");
  SayToPlayerLog("a line");
  EXPECT_EQ(Read(elsewhere), "kept\n");
}
#endif

}  // namespace
