/*
 * Reads a whole file into memory under a size cap, checking the type on the open descriptor, so
 * the file checked is the file read. ReadFileOrSayWhy wraps ReadBoundedFile and reduces its three
 * outcomes to a bool: a missing file fails silently, a refused one is also logged. The paths
 * already reported are shared between threads under a mutex.
 */
#include "platform/shell/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

#include "log/player_log.h"

namespace shell {

BoundedFile ReadBoundedFile(const std::string& path, std::size_t largest) {
  BoundedFile file;
  // Non-blocking: opening a FIFO must not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file or parent folder keeps the default result, Missing; other errors are
    // refusals.
    if (errno != ENOENT && errno != ENOTDIR) file = {BoundedFile::Result::Refused, {}, std::strerror(errno)};
    return file;
  }
  struct stat info {};
  // Refused until the read completes, so the failing branches need only set the reason.
  file.result = BoundedFile::Result::Refused;
  if (fstat(fd, &info) != 0) {
    file.why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    file.why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  } else {
    // One byte past the limit tells a file that grew since fstat.
    file.bytes.resize(largest + 1);
    std::size_t length = 0;
    while (length < file.bytes.size()) {
      ssize_t n = read(fd, file.bytes.data() + length, file.bytes.size() - length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      length += static_cast<std::size_t>(n);
    }
    file.bytes.resize(length);
    // With a limit of 65536, a file of exactly that size passes; a read that fills all 65537 bytes
    // is refused even when fstat reported less.
    if (file.why.empty() && (static_cast<std::uint64_t>(info.st_size) > largest || length > largest))
      file.why = "larger than " + std::to_string(largest / 1024) + " KiB, which no such file is";
    else if (file.why.empty())
      file.result = BoundedFile::Result::Read;
  }
  close(fd);
  if (file.result != BoundedFile::Result::Read) file.bytes.clear();
  return file;
}

bool ReadFileOrSayWhy(const std::string& path, std::size_t largest, std::string* bytes) {
  BoundedFile file = ReadBoundedFile(path, largest);
  // Once per file and run: the desktop's folder is asked for again and again.
  static std::mutex lock;
  static std::set<std::string> said;
  if (file.result == BoundedFile::Result::Refused) {
    std::lock_guard<std::mutex> hold(lock);
    if (said.insert(path).second) SayToPlayerLog("cannot read " + path + ": " + file.why);
  }
  if (file.result != BoundedFile::Result::Read) return false;
  *bytes = std::move(file.bytes);
  return true;
}

}  // namespace shell
