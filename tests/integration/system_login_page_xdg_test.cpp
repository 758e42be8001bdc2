// The login page setting on our layer: the environment, then the user's
// launcher.ini, then each system one (the XDG base directories), else the
// built-in page; only http(s) URLs are taken, and each one refused leaves one
// line on stderr. (Windows keeps its own places: tests/windows/settings_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/login_page.h"

namespace {

constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "VELNARIQUORLETH_LOGIN_URL"};

class LoginPageSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/login-setting-XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", (root_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ + "/site:" + root_ + "/vendor").c_str(), 1);
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Writes <root>/<folder>/velnariquorleth/launcher.ini.
  std::string WriteIni(const std::string& folder, const std::string& text) {
    std::string dir = root_ + "/" + folder + "/velnariquorleth";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/launcher.ini", std::ios::binary) << text;
    return dir + "/launcher.ini";
  }
  static std::string Key(const std::string& url) { return "[Launcher]\nLoginPageUrl=" + url + "\n"; }

  // The URL read, and the lines written to stderr meanwhile.
  std::string Read(std::vector<std::string>* lines) {
    ::testing::internal::CaptureStderr();
    std::string url = ReadLoginPageUrl();
    std::istringstream err(::testing::internal::GetCapturedStderr());
    lines->clear();
    for (std::string line; std::getline(err, line);) lines->push_back(line);
    return url;
  }

  std::string root_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LoginPageSettingTest, EachSourceWinsOverTheOnesAfterIt) {
  std::vector<std::string> lines;
  EXPECT_EQ(Read(&lines), LOGIN_PAGE_URL) << "nothing set: the built-in page";

  WriteIni("vendor", Key("http://vendor.example/wdlogin"));
  EXPECT_EQ(Read(&lines), "http://vendor.example/wdlogin");
  WriteIni("site", Key("http://site.example/wdlogin"));
  EXPECT_EQ(Read(&lines), "http://site.example/wdlogin") << "XDG_CONFIG_DIRS in its order";
  WriteIni("user", Key("https://user.example:8443/wdlogin?x=1"));
  EXPECT_EQ(Read(&lines), "https://user.example:8443/wdlogin?x=1") << "the user's file before the system's";
  setenv("VELNARIQUORLETH_LOGIN_URL", "http://env.example/wdlogin", 1);
  EXPECT_EQ(Read(&lines), "http://env.example/wdlogin") << "the environment first";
  EXPECT_TRUE(lines.empty());
}

TEST_F(LoginPageSettingTest, ARefusedValueIsReportedInOneLineAndTheNextSourceAnswers) {
  setenv("VELNARIQUORLETH_LOGIN_URL", "ftp://env.example/wdlogin", 1);
  std::string user = WriteIni("user", Key("javascript:alert(1)"));
  std::string site = WriteIni("site", "[Launcher]\nLoginPageUrl=file:///etc/passwd\n");
  WriteIni("vendor", Key("http://vendor.example/wdlogin"));
  std::vector<std::string> lines;
  EXPECT_EQ(Read(&lines), "http://vendor.example/wdlogin");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "velnariquorleth: VELNARIQUORLETH_LOGIN_URL \"ftp://env.example/wdlogin\" is not an http or https URL; "
            "ignored");
  EXPECT_EQ(lines[1], "velnariquorleth: LoginPageUrl \"javascript:alert(1)\" in " + user +
                          " is not an http or https URL; ignored");
  EXPECT_NE(lines[2].find(site), std::string::npos) << lines[2];

  // With every source refused, the built-in page.
  WriteIni("vendor", Key("about:blank"));
  EXPECT_EQ(Read(&lines), LOGIN_PAGE_URL);
  EXPECT_EQ(lines.size(), 4u);
}

// A file that is there but gives no value says so: the player or operator
// who wrote it learns why it is not taken. An empty variable is not a setting.
TEST_F(LoginPageSettingTest, AFileWithoutAValueIsReportedAndAnEmptyVariableIsNot) {
  setenv("VELNARIQUORLETH_LOGIN_URL", "", 1);                     // set but empty
  std::string user = WriteIni("user", "[Other]\nLoginPageUrl=http://other.example/\n");  // not in [Launcher]
  std::string site = WriteIni("site", "[Launcher]\nLoginPageUrl=\n");
  WriteIni("vendor", "# the operator's\n[Launcher]\nLoginPageUrl =  http://vendor.example/wdlogin  \n");
  std::vector<std::string> lines;
  EXPECT_EQ(Read(&lines), "http://vendor.example/wdlogin") << "blanks around the value are not part of it";
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "velnariquorleth: " + user + " gives no setting: no [Launcher] group; ignored");
  EXPECT_EQ(lines[1], "velnariquorleth: " + site + " gives no setting: LoginPageUrl is empty; ignored");
}

// Only a regular file of a settings file's size is read, and none is waited
// on: a FIFO that no writer ever opens, a folder, a device and files past
// 64 KiB each cost one line, and the next place answers.
TEST_F(LoginPageSettingTest, OnlyARegularFileOfASettingsFilesSizeIsReadAndNoneIsWaitedOn) {
  WriteIni("vendor", Key("http://vendor.example/wdlogin"));
  const std::string user = WriteIni("user", "");
  std::filesystem::remove(user);
  const std::string longLine = "[Launcher]\nLoginPageUrl=http://user.example/" + std::string(64 * 1024, 'a') + "\n";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(user.c_str(), 0600), 0); }},
      {"a folder", [&] { std::filesystem::create_directory(user); }},
      {"a device", [&] { std::filesystem::create_symlink("/dev/null", user); }},
      {"one line past 64 KiB", [&] { std::ofstream(user, std::ios::binary) << longLine; }},
      {"300 MB", [&] { std::ofstream(user, std::ios::binary) << Key("http://user.example/");
                       std::filesystem::resize_file(user, 300u << 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    std::vector<std::string> lines;
    // Bounded: a reader stuck on the FIFO is let go by a writer, and fails.
    auto reading = std::async(std::launch::async, [&] { return Read(&lines); });
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
      int writer = open(user.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
      ADD_FAILURE() << "the read waited on the file";
    }
    EXPECT_EQ(reading.get(), "http://vendor.example/wdlogin");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("velnariquorleth: cannot read " + user + ": ", 0), 0u) << lines[0];
    std::filesystem::remove(user);
  }

  // Up to the limit, a file is read.
  std::string padded = Key("http://user.example/wdlogin");
  padded += "#" + std::string(64 * 1024 - padded.size() - 2, 'x') + "\n";
  ASSERT_EQ(padded.size(), 64u * 1024);
  WriteIni("user", padded);
  std::vector<std::string> lines;
  EXPECT_EQ(Read(&lines), "http://user.example/wdlogin");
  EXPECT_TRUE(lines.empty());
}

TEST_F(LoginPageSettingTest, RelativeOrUnsetFoldersFollowTheBaseDirectoryRules) {
  // A relative XDG_CONFIG_HOME is ignored for $HOME/.config; an unset
  // XDG_CONFIG_DIRS means /etc/xdg, which this test leaves alone.
  setenv("XDG_CONFIG_HOME", "user", 1);
  setenv("XDG_CONFIG_DIRS", ("relative:" + root_ + "/vendor").c_str(), 1);
  WriteIni("vendor", Key("http://vendor.example/wdlogin"));
  std::vector<std::string> lines;
  EXPECT_EQ(Read(&lines), "http://vendor.example/wdlogin");
  WriteIni("home/.config", Key("http://home.example/wdlogin"));
  EXPECT_EQ(Read(&lines), "http://home.example/wdlogin");
}

}  // namespace
