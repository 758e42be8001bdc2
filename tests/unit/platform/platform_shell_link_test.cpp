// The COM bones and the shell link: creation, reference counts, the file
// that Save writes (read by hand and by lnkinfo) and Load reading it back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_link.h"
#include "support/platform_shell_support.h"

namespace {

using shell_test::ReadFile;
using shell_test::ScopedHome;

// The length -1 makes the conversion include the terminator, so n counts it and the result carries
// an extra u'\0' at its end: "cc" gives 3 units. Pass c_str() on, as the callers here do;
// comparing the string itself with a literal would fail.
std::u16string Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
  return out;
}

// /proc/self/exe names the running test binary, the target for which Save writes a launcher entry.
// A failed readlink gives an empty string.
std::string ThisProgram() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Pairs a CoInitialize with one CoUninitialize on the same thread. Declare it before using an
// interface, and release the interfaces before the scope ends. S_FALSE also passes, since a nested
// call still has to be balanced.
class ComScope {
 public:
  ComScope() { EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  ~ComScope() { CoUninitialize(); }
};

// Saves a link to `target` with `arguments` at `linkPath`; the live-object
// count shows every reference went.
void SaveLink(const std::string& target, const char* arguments, const std::string& linkPath) {
  ComScope com;
  IShellLinkA* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  link->SetPath(target.c_str());
  if (arguments) link->SetArguments(arguments);
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  EXPECT_EQ(file->Save(Wide(linkPath).c_str(), FALSE), S_OK);
  file->Release();
  link->Release();
  // Checked after both releases, while COM is still initialised: a reference left over would keep
  // the object counted.
  EXPECT_EQ(shell::LiveShellLinks(), 0);
}

struct Loaded {
  // Starts as a failure, so an object that cannot be created is not taken for a loaded link.
  HRESULT hr = E_FAIL;
  std::string path, arguments;
};

// Goes in through IPersistFile and reads back through IShellLinkA on the same object. Path and
// arguments are fetched even when Load fails; the refusal tests look at hr alone.
Loaded LoadLink(const std::string& linkPath) {
  ComScope com;
  Loaded out;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                              reinterpret_cast<void**>(&file))))
    return out;
  out.hr = file->Load(Wide(linkPath).c_str(), 0);
  IShellLinkA* link = nullptr;
  file->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link));
  char buffer[1024];
  link->GetPath(buffer, sizeof buffer, nullptr, 0);
  out.path = buffer;
  link->GetArguments(buffer, sizeof buffer);
  out.arguments = buffer;
  link->Release();
  file->Release();
  return out;
}

// An independent reading of the bytes, by the published offsets.
std::uint32_t U32(const std::string& b, std::size_t at) {
  // Little-endian. Plain char may be signed, so each byte is made unsigned before it is widened;
  // otherwise 0x80 would smear ones over the higher bytes. The top byte becomes 32-bit unsigned
  // before its shift, as 24 places could reach the sign bit of int.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint32_t U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The number of open calls runs 1, 2, 1, 2, 1, 0, then 1 and 0 again. S_OK marks the step from 0
// to 1, S_FALSE a nested call. A call left open on this thread by an earlier test would break the
// first check.
TEST(PlatformShellCom, CoInitializeCountsPerThreadAndGuardsCreation) {
  IUnknown* object = nullptr;
  EXPECT_LT(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&object)),
            0)
      << "creation needs CoInitialize first";
  EXPECT_EQ(object, nullptr);

  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "one CoInitialize is still open";
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK) << "balanced: the thread starts over";
  CoUninitialize();
}

TEST(PlatformShellCom, CreatesOnlyTheShellLinkAndSharesOneObject) {
  ComScope com;
  IUnknown* object = nullptr;
  // An interface id serves as an unknown class, so creation fails on the class; the next call has
  // a known class and fails on the interface. The count then shows that the second failure leaves
  // no object behind.
  EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  EXPECT_EQ(shell::LiveShellLinks(), 0);

  IShellLinkA* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  link->SetArguments("cc");
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  IShellLinkA* again = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&again)), S_OK);
  char arguments[8];
  again->GetArguments(arguments, sizeof arguments);
  EXPECT_STREQ(arguments, "cc") << "both interfaces reach one object";
  EXPECT_EQ(file->IsDirty(), S_OK);
  again->Release();
  file->Release();
  // Two of three references are gone, and a count of 1 shows that the interfaces share one object
  // rather than each having its own.
  EXPECT_EQ(shell::LiveShellLinks(), 1);
  link->Release();
  EXPECT_EQ(shell::LiveShellLinks(), 0);
}

// The wide interface is the same link: what one sets the other reads, in
// UTF-16 and UTF-8, and a buffer too small gets the start, terminated.
TEST(PlatformShellCom, TheWideInterfaceReachesTheSameLink) {
  ComScope com;
  IShellLinkW* wide = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&wide)),
            S_OK);
  const std::string target = "/home/张三/游戏/velnariquorleth";
  EXPECT_EQ(wide->SetPath(Wide(target).c_str()), S_OK);
  EXPECT_EQ(wide->SetArguments(Wide("cc").c_str()), S_OK);
  IShellLinkA* narrow = nullptr;
  ASSERT_EQ(wide->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&narrow)), S_OK);
  char path[256];
  EXPECT_EQ(narrow->GetPath(path, sizeof path, nullptr, 0), S_OK);
  EXPECT_EQ(std::string(path), target);
  narrow->SetArguments("x y");
  char16_t back[256];
  EXPECT_EQ(wide->GetArguments(back, 256), S_OK);
  EXPECT_EQ(std::u16string(back), u"x y");
  // The size counts UTF-16 units with the terminator: 9 leaves room for 8, the six of /home/ and
  // the two characters after it.
  EXPECT_EQ(wide->GetPath(back, 9, nullptr, 0), S_OK);
  EXPECT_EQ(std::u16string(back), u"/home/张三");
  EXPECT_EQ(wide->SetPath(nullptr), E_INVALIDARG);
  narrow->Release();
  wide->Release();
  EXPECT_EQ(shell::LiveShellLinks(), 0);
}

TEST(PlatformShellLink, SaveWritesTheHeaderLinkInfoAndArguments) {
  ScopedHome home;
  std::string target = home.path() + "/game launcher";
  // Five bytes, so that the size field checked below has a known value.
  shell_test::WriteFile(target, "12345");
  std::string linkPath = home.path() + "/a.lnk";
  SaveLink(target, "cc", linkPath);
  std::string b = ReadFile(linkPath);
  ASSERT_GE(b.size(), 0x4Cu);

  EXPECT_EQ(U32(b, 0), 0x4Cu);
  static constexpr unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_EQ(std::memcmp(b.data() + 4, kClsid, 16), 0);
  // The three flags make 0xA2. No item list is flagged, so the link info follows the header
  // directly, at 0x4C.
  EXPECT_EQ(U32(b, 20), 0x02u | 0x20u | 0x80u) << "HasLinkInfo | HasArguments | IsUnicode";
  EXPECT_EQ(U32(b, 52), 5u) << "the target's size";
  EXPECT_EQ(U32(b, 60), 1u) << "SW_SHOWNORMAL";

  const std::size_t info = 0x4C;
  std::uint32_t infoSize = U32(b, info);
  ASSERT_LE(info + infoSize, b.size());
  EXPECT_GE(U32(b, info + 4), 0x1Cu);
  EXPECT_EQ(U32(b, info + 8) & 1u, 1u) << "VolumeIDAndLocalBasePath";
  // Offsets in this block count from its own start, not from that of the file.
  std::size_t volume = info + U32(b, info + 12);
  EXPECT_EQ(U32(b, volume + 4), 3u) << "DRIVE_FIXED";
  std::string local(b.c_str() + info + U32(b, info + 16));
  EXPECT_EQ(local, target);
  EXPECT_EQ(U32(b, info + 20), 0u) << "no network part";

  // A 16-bit count of characters, then UTF-16 without a terminator: for cc that is 2 + 2 * 2 = 6
  // bytes, and the 4 zero bytes of the terminal block end the file.
  std::size_t args = info + infoSize;
  ASSERT_EQ(U16(b, args), 2u);
  EXPECT_EQ(U16(b, args + 2), u'c');
  EXPECT_EQ(U16(b, args + 4), u'c');
  EXPECT_EQ(b.size(), args + 6 + 4) << "then only the terminal block";
  EXPECT_EQ(U32(b, args + 6), 0u);
}

TEST(PlatformShellLink, LnkInfoReadsTargetAndArguments) {
  if (!shell_test::HaveLnkInfo()) {
    // On CI every test runs.
    const char* ci = std::getenv("CI");
    // Without the tool the test fails where CI is "true" and is skipped elsewhere, so a CI run
    // cannot lose this check unnoticed.
    ASSERT_FALSE(ci && std::string(ci) == "true") << "lnkinfo (liblnk-utils) is not installed";
    GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
  }
  ScopedHome home;
  std::string linkPath = home.path() + "/VelnariQuorleth.lnk";
  std::string target = "/opt/velnari quorleth/bin/velnariquorleth";
  SaveLink(target, "cc", linkPath);
  auto report = shell_test::LnkInfo(linkPath);
  ASSERT_EQ(report.status, 0) << report.text;
  EXPECT_EQ(report.Value("Local path"), target) << report.text;
  EXPECT_EQ(report.Value("Command line arguments"), "cc") << report.text;
}

TEST(PlatformShellLink, LoadReadsBackWhatSaveWrote) {
  ScopedHome home;
  struct Case {
    std::string target;
    const char* arguments;
  } cases[] = {
      {"/usr/games/velnariquorleth", "cc"},
      {home.path() + "/游戏/启动器 (x86)", "--flag \"two words\""},
      {"/bin/true", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::string linkPath = home.path() + "/round.lnk";
    SaveLink(c.target, c.arguments, linkPath);
    Loaded loaded = LoadLink(linkPath);
    EXPECT_EQ(loaded.hr, S_OK);
    EXPECT_EQ(loaded.path, c.target);
    EXPECT_EQ(loaded.arguments, c.arguments ? c.arguments : "");
  }
}

TEST(PlatformShellLink, SaveReplacesAndTakesBackslashSeparators) {
  ScopedHome home;
  std::string folder = home.MakeFolder("Desktop");
  std::string linkPath = folder + "/x.lnk";
  shell_test::WriteFile(linkPath, std::string(5000, 'x'));
  // A backslash is an ordinary character in Linux file names: untranslated, this path would create
  // a file called Desktop\x.lnk in the home folder, which the last check looks for.
  SaveLink("/bin/true", "cc", home.path() + "/Desktop\\x.lnk");
  EXPECT_EQ(LoadLink(linkPath).arguments, "cc") << "the old, longer file is gone";
  EXPECT_FALSE(std::filesystem::exists(linkPath + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(home.path() + "/Desktop\\x.lnk"));
}

// Beside a link on the desktop, the entry that Linux file managers start:
// rewritten with the link, never through a planted symbolic link, and gone
// when the link's target is not the running program or cannot stand in one.
TEST(PlatformShellLink, OnTheDesktopALauncherEntryFollowsTheLink) {
  ScopedHome home;
  std::string desktop = home.Desktop();
  std::string launcher = desktop + "/VelnariQuorleth.desktop";
  std::string victim = home.path() + "/victim";
  shell_test::WriteFile(victim, "keep");
  // The launcher's path already leads to another file. Writing through it would change victim; the
  // entry has to replace the symbolic link itself.
  std::filesystem::create_symlink(victim, launcher);
  const std::string self = ThisProgram();

  SaveLink(self, "cc", home.path() + "/Desktop\\VelnariQuorleth.lnk");
  EXPECT_EQ(ReadFile(victim), "keep");
  struct stat info {};
  // lstat, because stat would follow a symbolic link and report its target as the regular file.
  ASSERT_EQ(lstat(launcher.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0755u) << "executable";
  std::string icon = home.path() + "/.local/share/icons/velnariquorleth.png";
  EXPECT_EQ(ReadFile(launcher),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=VelnariQuorleth\n"
            "Exec=" + shell::DesktopEntryExec(self, {"cc"}) + "\nIcon=" +
                icon + "\nTerminal=false\nCategories=Game;\n");
  EXPECT_EQ(ReadFile(icon).substr(0, 4), "\x89PNG");
  EXPECT_EQ(shell_test::DesktopEntryProblems(launcher), "");

  SaveLink(self, "cc \"two words\"", desktop + "/VelnariQuorleth.lnk");
  EXPECT_NE(ReadFile(launcher).find("\nExec=" + shell::DesktopEntryExec(self, {"cc", "two words"}) + "\n"),
            std::string::npos)
      << "replaced";
  // One target is another program, the other is our own path with a bell character, which Exec has
  // no way to write. Saving the good link first puts the launcher back each round, so its absence
  // afterwards means it was removed.
  for (const std::string& other : {std::string("/usr/games/velnariquorleth"), self + "\a"}) {
    SaveLink(self, "cc", desktop + "/VelnariQuorleth.lnk");
    SaveLink(other, "cc", desktop + "/VelnariQuorleth.lnk");
    // The link is still saved with the other target; just the launcher goes.
    EXPECT_EQ(LoadLink(desktop + "/VelnariQuorleth.lnk").path, other);
    EXPECT_FALSE(std::filesystem::exists(launcher)) << "would start what the link does not: " << other;
  }

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(desktop)) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"VelnariQuorleth.lnk"}) << "no temporary left behind";

  std::string elsewhere = home.MakeFolder("links");
  SaveLink(self, "cc", elsewhere + "/VelnariQuorleth.lnk");
  EXPECT_FALSE(std::filesystem::exists(elsewhere + "/VelnariQuorleth.desktop")) << "only on the desktop";
}

TEST(PlatformShellLink, LoadRefusesWhatIsNotAWholeLink) {
  ScopedHome home;
  std::string linkPath = home.path() + "/good.lnk";
  SaveLink("/usr/games/velnariquorleth", "cc", linkPath);
  std::string good = ReadFile(linkPath);
  std::vector<unsigned char> bytes(good.begin(), good.end());
  shell::LinkFile parsed;
  ASSERT_TRUE(shell::ParseLinkFile(bytes, &parsed));

  // Every cut before the terminal block loses a part that the flags promise.
  for (std::size_t n = 0; n + 4 < bytes.size(); ++n) {
    // n stops five bytes short of the full size: the terminal block takes 4, and cuts that lose
    // nothing but bytes of that block are left out, with no claim about them.
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(shell::ParseLinkFile(cut, &parsed)) << "cut at " << n;
  }
  auto wrongClass = bytes;
  // Byte 4 is the first of the class id, after the 4-byte header size.
  wrongClass[4] ^= 1;
  EXPECT_FALSE(shell::ParseLinkFile(wrongClass, &parsed));
  auto hugeInfo = bytes;
  // Byte 2 of the little-endian size counts in units of 65536, so the block claims at least
  // 0x7F0000 bytes, about 8 million.
  hugeInfo[0x4C + 2] = 0x7F;  // LinkInfoSize far past the end
  EXPECT_FALSE(shell::ParseLinkFile(hugeInfo, &parsed));

  EXPECT_EQ(LoadLink(home.path() + "/missing.lnk").hr, STG_E_FILENOTFOUND);
  shell_test::WriteFile(linkPath, "not a link");
  EXPECT_LT(LoadLink(linkPath).hr, 0);
}

}  // namespace
