// Where ShellExecuteA's checked requests go on this desktop: a URI to the
// user's default handler for it, a shell link to the applications menu.
// Another desktop (a test's) may be installed in place of the real one.
#pragma once

#include <string>

namespace shell {

class ShellDesktop {
 public:
  virtual ~ShellDesktop() = default;
  // ShellExecuteA's result: above 32 for success.
  virtual int OpenUri(const std::string& uri) = 0;
  virtual int PinToStart(const std::string& linkPath) = 0;
};

// The desktop's own: GIO's default handlers and the user's applications folder.
ShellDesktop& DefaultShellDesktop();
// nullptr puts the default back.
void InstallShellDesktop(ShellDesktop* desktop);

}  // namespace shell
