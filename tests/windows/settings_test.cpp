// The login page setting on Windows: the environment, then the player's
// %APPDATA% file, then the operator's file beside the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"
#include "settings/web_url.h"
#include "win32/text_encoding.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace {

namespace fs = std::filesystem;

// Checks that a setting is looked up in three places in a fixed rank, and that a place with an
// unusable value passes the question on to the next. Each test puts real files in place with
// Write, calls Read, and compares the answer and, for a refused value, the reason given on stderr.
// The constructor and the destructor both clear the environment variable because it belongs to the
// whole process, and the destructor removes the files so that none stays for a later run.
class SettingTest : public ::testing::Test {
 protected:
  // Each test has its own file names: a folder under %APPDATA% (with Chinese
  // in its name, as a player's folders have) and the name beside the program.
  SettingTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = std::string("launcher-") + info->name() + ".ini";
    relative_ = std::string("VelnariQuorleth测试/") + name_;
    PWSTR path = nullptr;
    EXPECT_TRUE(SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)));
    // The relative name is UTF-8 and is turned into UTF-16 first, so the Chinese folder name does
    // not depend on how fs::path reads narrow strings.
    appData_ = fs::path(path) / fs::path(win32::Utf16(relative_));
    ::CoTaskMemFree(path);
    wchar_t program[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    besideProgram_ = fs::path(program).parent_path() / name_;
    ::SetEnvironmentVariableW(L"VELNARIQUORLETH_TEST_URL", nullptr);
  }
  ~SettingTest() override {
    std::error_code ignored;
    fs::remove(appData_, ignored);
    // Removes the folder only when it is empty; while another file is in it the call fails, and
    // the error code keeps that from throwing.
    fs::remove(appData_.parent_path(), ignored);
    fs::remove(besideProgram_, ignored);
    ::SetEnvironmentVariableW(L"VELNARIQUORLETH_TEST_URL", nullptr);
  }

  // Replaces the file's old content. Binary mode keeps line ends and UTF-16 bytes as given, and
  // the temporary stream closes at the end of the statement, so the next Read sees the whole text.
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Url(const char* url) { return std::string("[Launcher]\nLoginPageUrl=") + url + "\n"; }

  std::optional<std::string> Read() {
    settings::SettingPlace place{"VELNARIQUORLETH_TEST_URL", relative_.c_str(), "Launcher", "LoginPageUrl"};
    return settings::ReadSetting(place, settings::kWebUrlSetting);
  }

  std::string name_, relative_;
  fs::path appData_, besideProgram_;
};

TEST_F(SettingTest, EnvironmentThenPlayerThenOperator) {
  EXPECT_EQ(Read(), std::nullopt);
  // The places are filled from the lowest rank up and none is emptied, so each new answer shows
  // that the higher place wins.
  Write(besideProgram_, Url("https://operator.example/wdlogin"));
  EXPECT_EQ(Read(), "https://operator.example/wdlogin");
  Write(appData_, Url("http://player.example/wdlogin"));
  EXPECT_EQ(Read(), "http://player.example/wdlogin");
  ::SetEnvironmentVariableW(L"VELNARIQUORLETH_TEST_URL", L"https://env.example/登录");
  EXPECT_EQ(Read(), "https://env.example/登录");
}

TEST_F(SettingTest, WhatIsNotAWebAddressGoesToTheNextPlace) {
  Write(besideProgram_, Url("https://operator.example/wdlogin"));
  for (const char* refused : {"file:///C:/x.html", "javascript:alert(1)", "https://", "http://a b/", "ftp://x/"}) {
    Write(appData_, Url(refused));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Read(), "https://operator.example/wdlogin") << refused;
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not an http or https URL; ignored"), std::string::npos) << refused << ": " << said;
  }
}

// As Notepad saves "Unicode" and PowerShell 5.1 writes a file: UTF-16LE after
// its mark, with CRLF; one that gives nothing is passed over with its line.
TEST_F(SettingTest, AFileInUtf16IsReadAndOneThatGivesNothingSaysWhy) {
  Write(besideProgram_, Url("https://operator.example/wdlogin"));
  // Puts the low byte of each unit first, after the mark FF FE: 登 is U+767B and becomes 7B 76.
  auto utf16le = [](const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  };
  Write(appData_, utf16le(L"[Launcher]\r\nLoginPageUrl=https://player.example/登录\r\n"));
  EXPECT_EQ(Read(), "https://player.example/登录");
  Write(appData_, utf16le(L"[Other]\r\n"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Read(), "https://operator.example/wdlogin");
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\\" + name_ + " gives no setting: no [Launcher] group; ignored"), std::string::npos) << said;
}

TEST_F(SettingTest, OnlyASmallFileIsRead) {
  Write(besideProgram_, Url("https://operator.example/wdlogin"));
  // 70 * 1024 is 71680 semicolons, above the limit of 65536 bytes. The valid setting stands first,
  // so a reader that took only the start of the file would find it and fail the test.
  Write(appData_, Url("http://player.example/wdlogin") + std::string(70 * 1024, ';') + "\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Read(), "https://operator.example/wdlogin");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("larger than 64 KiB"), std::string::npos);

  // The file has to go first, since no folder can be made under a name that a file holds.
  fs::remove(appData_);
  fs::create_directories(appData_);  // a folder where the file would be
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Read(), "https://operator.example/wdlogin");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
}

}  // namespace
