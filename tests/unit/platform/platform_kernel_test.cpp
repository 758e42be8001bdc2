// Process-level calls: the named event's folder and lock, code-page
// conversion, and the line a fatal signal leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "log/player_log.h"
#include "platform/kernel/fatal_signals.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr char kName[] = "VelnariQuorleth-kernel-test";

// XDG_RUNTIME_DIR at a fresh folder for the test, put back afterwards.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() {
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) saved_ = v;
    char pattern[] = "/tmp/kernel-runtime-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  ~ScopedRuntimeDir() {
    if (saved_) setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::string& root() const { return root_; }
  std::string Objects() const { return root_ + "/velnariquorleth-objects-" + std::to_string(getuid()); }

 private:
  std::string root_;
  std::optional<std::string> saved_;
};

// Runs `call` in a child process and returns its one-byte answer, or 't'
// when none came within ten seconds (the child is then ended).
char AnswerWithin10s(const std::function<char()>& call) {
  int answer[2];
  if (pipe(answer) != 0) return 'e';
  pid_t child = fork();
  if (child == 0) {
    char c = call();
    (void)!write(answer[1], &c, 1);
    _exit(0);
  }
  close(answer[1]);
  pollfd p{answer[0], POLLIN, 0};
  char c = 't';
  if (poll(&p, 1, 10000) != 1 || read(answer[0], &c, 1) != 1) c = 't';
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(answer[0]);
  return c;
}

}  // namespace

TEST(NamedEvent, AnExclusiveLockHeldByAnotherProcessDoesNotHoldTheCall) {
  ScopedRuntimeDir runtime;
  ASSERT_EQ(mkdir(runtime.Objects().c_str(), 0700), 0);
  std::string file = runtime.Objects() + "/event-" + kName;
  int held = open(file.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    // Its own open file: a lock of another process, not one we share.
    int fd = open(file.c_str(), O_RDWR);
    char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  char created = AnswerWithin10s([] {
    HANDLE h = CreateEventA(nullptr, FALSE, FALSE, kName);
    return h ? (GetLastError() == ERROR_ALREADY_EXISTS ? 'x' : 'c') : 'n';
  });
  EXPECT_EQ(created, 'x') << "t: still waiting for the lock after 10 s; n: no handle; c: taken as new";
  char opened = AnswerWithin10s([] { return OpenEventA(SYNCHRONIZE, FALSE, kName) ? 'y' : 'n'; });
  EXPECT_EQ(opened, 'y') << "t: still waiting for the lock after 10 s";

  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(held);
  close(ready[0]);
  close(ready[1]);
}

TEST(NamedEvent, AFolderThatIsNotOursIsNotUsed) {
  struct Case {
    const char* what;
    std::function<bool(const ScopedRuntimeDir&)> plant;  // false: cannot be set up here
  };
  const Case cases[] = {
      {"open to the group and others (0755)",
       [](const ScopedRuntimeDir& r) { return mkdir(r.Objects().c_str(), 0700) == 0 && chmod(r.Objects().c_str(), 0755) == 0; }},
      {"writable by anyone (1777)",
       [](const ScopedRuntimeDir& r) { return mkdir(r.Objects().c_str(), 0700) == 0 && chmod(r.Objects().c_str(), 01777) == 0; }},
      {"a symlink to a private folder",
       [](const ScopedRuntimeDir& r) {
         std::string target = r.root() + "/elsewhere";
         return mkdir(target.c_str(), 0700) == 0 && symlink(target.c_str(), r.Objects().c_str()) == 0;
       }},
      {"a file", [](const ScopedRuntimeDir& r) { return creat(r.Objects().c_str(), 0600) >= 0; }},
      {"owned by another user",
       [](const ScopedRuntimeDir& r) {
         if (getuid() != 0) return false;  // only root can give a folder away
         return mkdir(r.Objects().c_str(), 0700) == 0 && chown(r.Objects().c_str(), 65534, 65534) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedRuntimeDir runtime;
    if (!c.plant(runtime)) {
      EXPECT_NE(getuid(), 0u) << "could not set the folder up";
      continue;
    }
    char answer = AnswerWithin10s([] { return CreateEventA(nullptr, FALSE, FALSE, kName) ? 'y' : 'n'; });
    EXPECT_EQ(answer, 'n');
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, kName), nullptr);
    EXPECT_FALSE(std::filesystem::exists(runtime.root() + "/elsewhere/event-" + kName));
  }
  // Our own folder, made by the call itself, is used.
  ScopedRuntimeDir runtime;
  HANDLE h = CreateEventA(nullptr, FALSE, FALSE, kName);
  EXPECT_NE(h, nullptr);
  struct stat st {};
  ASSERT_EQ(lstat(runtime.Objects().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  CloseHandle(h);
}

// The line goes to standard error and to the player's log, whose file the
// handler writes without allocating.
TEST(FatalSignals, EachLeavesOneLineSayingWhyAndStillEndsTheProcessBySignal) {
  struct Case {
    int signal;
    const char* line;
    void (*end)();
  };
  const Case cases[] = {
      {SIGSEGV, "velnariquorleth: ended by signal SIGSEGV (invalid memory access)\n",
       [] {
         void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile char*>(page) = 1;  // a read-only page
       }},
      {SIGABRT, "velnariquorleth: ended by signal SIGABRT (aborted)\n", [] { std::abort(); }},
      {SIGPIPE, "velnariquorleth: ended by signal SIGPIPE (write to a closed pipe or socket)\n",
       [] {
         int p[2];
         if (pipe(p) != 0) return;
         close(p[0]);
         (void)!write(p[1], "x", 1);
       }},
      {SIGTERM, "velnariquorleth: ended by signal SIGTERM (asked to end)\n", [] { kill(getpid(), SIGTERM); }},
      // Quiet by default: an alarm nobody set up for ends a process silently.
      {SIGALRM, "velnariquorleth: ended by signal SIGALRM (alarm)\n", [] { alarm(1); }},
  };
  char state[] = "/tmp/velnariquorleth-signals-XXXXXX";
  ASSERT_NE(mkdtemp(state), nullptr);
  const std::string log = std::string(state) + "/velnariquorleth/launcher.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::filesystem::remove(log);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      setenv("XDG_STATE_HOME", state, 1);
      player_log::Start("started");
      kernel::ReportFatalSignals();
      c.end();
      for (;;) pause();
    }
    close(err[1]);
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(written, c.line);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string line = std::string(c.line).substr(std::strlen("velnariquorleth: "));
    ASSERT_GT(text.size(), line.size() + 25) << text;
    EXPECT_EQ(text.substr(text.size() - line.size()), line) << text;
    EXPECT_EQ(text[text.size() - line.size() - 1], ' ') << "after the line's time";
  }
  std::filesystem::remove_all(state);
}

TEST(CodePages, BytesThatAreNotUtf8FailTheStrictCallAndBecomeOneReplacementEachOtherwise) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string wide;  // without MB_ERR_INVALID_CHARS
    bool valid;
  };
  const Case cases[] = {
      {"ASCII", "game", u"game", true},
      {"Chinese", "\xE6\xA1\x8C\xE9\x9D\xA2", u"桌面", true},
      {"outside the basic plane", "\xF0\x9F\x8E\xAE", u"\U0001F3AE", true},
      {"a Latin-1 byte keeps what follows", "B\xFCro/x", u"B\uFFFDro/x", false},
      {"a lead byte cut short by ASCII", "\xE6\xA1/x", u"\uFFFD\uFFFD/x", false},
      {"a lead byte at the end", "ab\xE6", u"ab\uFFFD", false},
      {"a lone continuation byte", "\x80z", u"\uFFFDz", false},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int length = static_cast<int>(c.bytes.size());
    WCHAR wide[32] = {};
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, c.bytes.data(), length, wide, 32);
    EXPECT_EQ(std::u16string(wide, static_cast<std::size_t>(n)), c.wide);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.bytes.data(), length, nullptr, 0), n) << "the size asked for first";
    SetLastError(0);
    int strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), length, wide, 32);
    EXPECT_EQ(strict != 0, c.valid);
    if (!c.valid) {
      EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
  }
}

TEST(CodePages, ALoneSurrogateBecomesAReplacementInUtf8) {
  const WCHAR wide[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83C, 0xDFAE, 0};
  char text[32] = {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  EXPECT_EQ(std::string(text), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x8E\xAE");
  EXPECT_EQ(n, 13) << "with the terminator";
}
