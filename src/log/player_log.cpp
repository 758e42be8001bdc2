#include "log/player_log.h"

#include <cstring>
#include <mutex>

#include "log/log_file.h"
#include "log/log_line.h"

namespace player_log {
namespace {

constexpr char kProgram[] = "velnariquorleth: ";

struct Log {
  std::mutex lock;
  std::string path;  // empty while no file is open
};

Log& TheLog() {
  static Log* log = new Log;  // never destroyed: lines come until the very end
  return *log;
}

// The time stamp and the line, for the file; the program's name and the line,
// for standard error, as before there was a file.
void Write(std::string_view text, bool onStandardError) {
  if (onStandardError) {
    std::string line(kProgram);
    line.append(text);
    line += '\n';
    platform::WriteToStandardError(line.data(), line.size());
  }
  Log& log = TheLog();
  std::lock_guard<std::mutex> hold(log.lock);
  if (log.path.empty()) return;
  char stamp[kTimeStampLength + 1];
  FormatTimeStamp(platform::NowMilliseconds(), stamp);
  stamp[kTimeStampLength] = ' ';
  std::string entry(stamp, sizeof stamp);
  entry.append(text);
  entry += '\n';
  // One rotation: the full file becomes launcher.log.1, the next starts empty.
  if (platform::Size() + entry.size() > kLargestLogFile) {
    platform::Close();
    platform::Replace(log.path, log.path + ".1");
    if (!platform::Open(log.path)) {
      log.path.clear();
      return;
    }
  }
  platform::AppendToFile(entry.data(), entry.size());
}

}  // namespace

std::string Start(std::string_view startLine) {
  std::string path = platform::LogFilePath();
  {
    Log& log = TheLog();
    std::lock_guard<std::mutex> hold(log.lock);
    if (path.empty() || !platform::Open(path)) return {};
    log.path = path;
  }
  Write(startLine, false);
  return path;
}

void Stop() {
  Log& log = TheLog();
  std::lock_guard<std::mutex> hold(log.lock);
  platform::Close();
  log.path.clear();
}

void SayWhileEnding(const char* line) {
  platform::WriteToStandardError(kProgram, sizeof kProgram - 1);
  platform::WriteToStandardError(line, std::strlen(line));
  platform::WriteToStandardError("\n", 1);
  char stamp[kTimeStampLength + 1];
  FormatTimeStamp(platform::NowMilliseconds(), stamp);
  stamp[kTimeStampLength] = ' ';
  platform::AppendToFile(stamp, sizeof stamp);
  platform::AppendToFile(line, std::strlen(line));
  platform::AppendToFile("\n", 1);
}

}  // namespace player_log

void SayToPlayerLog(std::string_view line) {
  // Neither the file nor the terminal takes control characters from a page.
  std::string text = player_log::WithoutSecrets(line);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  player_log::Write(text, true);
}
