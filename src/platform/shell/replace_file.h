// Writing a file whole, safely, in a folder others may have planted names in
// (the desktop, the menu): the new contents go to a fresh file of our own in
// the same folder (made with O_CREAT | O_EXCL | O_NOFOLLOW under a random
// name), are written and flushed to the disk, and the fresh file is then
// renamed over the path. A symlink at the path is replaced, never followed;
// a reader sees the old file or the new one, never half of one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// False when anything fails; the path is then as it was, and no temporary
// file is left behind. The new file's mode is 0666 less the umask, or `mode`
// exactly when one is given (0755 for a desktop entry to be started).
bool ReplaceFileContents(const std::string& path, std::span<const unsigned char> bytes,
                         std::optional<mode_t> mode = std::nullopt);
bool ReplaceFileContents(const std::string& path, std::string_view text, std::optional<mode_t> mode = std::nullopt);

}  // namespace shell
