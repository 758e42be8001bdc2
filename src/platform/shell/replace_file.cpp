/*
 * Replaces a file by filling a temporary sibling and renaming it over the target, which is atomic
 * because both names are in one folder. ReplaceFileContents takes a name from TemporaryName,
 * creates it exclusively, fills it through WriteAll, then syncs and closes it before the rename. A
 * failure after creation unlinks the temporary file.
 */
#include "platform/shell/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace shell {
namespace {

// ".<name>.<12 random hex digits>.tmp" beside the path: hidden, and a new
// name every time.
std::string TemporaryName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Only uniqueness matters: O_EXCL refuses any name that is taken.
    static unsigned counter = 0;
    unsigned mix = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    for (unsigned char& b : random) b = static_cast<unsigned char>(mix >>= 5);
  }
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
                random[4], random[5]);
  return folder + "." + name + "." + suffix + ".tmp";
}

bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take fewer bytes than asked; the next round continues with the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::span<const unsigned char> bytes, std::optional<mode_t> mode) {
  if (path.empty() || path.back() == '/') return false;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = TemporaryName(path);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a taken name is worth another try, up to eight in all; a different name would not cure
    // other errors.
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // fchmod ignores the umask, which open applies to 0666. The data is synced before the rename so
  // that a crash cannot leave the final name on unwritten contents.
  bool written = (!mode || fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && fdatasync(fd) == 0;
  // close stands first so that it runs even when writing failed.
  written = close(fd) == 0 && written;
  if (!written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view text, std::optional<mode_t> mode) {
  return ReplaceFileContents(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), mode);
}

}  // namespace shell
