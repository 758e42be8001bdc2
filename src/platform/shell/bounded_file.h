// Reading a file another program may have put on the player's disk: only a
// regular file of a bounded size, opened without waiting (a FIFO), read
// without following it into a device (a link to /dev/zero) or a folder.
// Every file the layer reads goes through here.
#pragma once

#include <cstddef>
#include <string>

namespace shell {

struct BoundedFile {
  enum class Result { Missing, Read, Refused };
  Result result = Result::Missing;
  std::string bytes;  // when Read
  std::string why;    // when Refused: for a line in the player's log
};

// The whole of `path` when it is a regular file of at most `largest` bytes.
BoundedFile ReadBoundedFile(const std::string& path, std::size_t largest);

// ReadBoundedFile, with one line in the player's log (once a run for each
// file) when the file is there but refused; the bytes, or nothing.
bool ReadFileOrSayWhy(const std::string& path, std::size_t largest, std::string* bytes);

}  // namespace shell
