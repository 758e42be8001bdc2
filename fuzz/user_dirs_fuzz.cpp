// user-dirs.dirs texts: a desktop folder found is an absolute path without a
// NUL or a trailing slash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/live_objects.h"
#include "platform/shell/shell_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string desktop;
  if (!shell::DesktopFromUserDirsText(text, "/home/player", &desktop)) return 0;
  if (desktop.empty() || desktop[0] != '/') fuzz::Fail("the desktop folder is not an absolute path");
  if (desktop.find('\0') != std::string::npos) fuzz::Fail("the desktop folder holds a NUL");
  if (desktop.size() > 1 && desktop.back() == '/') fuzz::Fail("the desktop folder ends with a slash");
  return 0;
}
