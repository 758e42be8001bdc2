// Linux file managers start no shell link: beside a link saved on the desktop
// goes the desktop entry that they do start, kept in step with the link.
#include "platform/shell/desktop_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/shell/application_entry.h"
#include "platform/shell/replace_file.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_paths.h"

#include <gio/gio.h>

namespace shell {
namespace {

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && S_ISDIR(x.st_mode) && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// The file managers that ask for more than the executable bit before they
// start a desktop entry read this mark from GIO's metadata store; without a
// store (no GVfs) there is nowhere to put it.
void MarkTrusted(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  g_file_set_attribute_string(file, "metadata::trusted", "true", G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr,
                              &error);
  if (error) g_error_free(error);
  g_object_unref(file);
}

}  // namespace

void UpdateDesktopLauncher(const std::string& linkPath, const LinkFile& link) {
  std::size_t slash = linkPath.find_last_of('/');
  if (slash == std::string::npos) return;
  std::string folder = linkPath.substr(0, slash);
  std::string base = linkPath.substr(slash + 1);
  if (base.size() <= 4) return;
  std::string extension = base.substr(base.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string desktop = DesktopFolder();
  if (extension != ".lnk" || desktop.empty() || !SameFolder(folder.empty() ? "/" : folder, desktop)) return;

  std::string name = base.substr(0, base.size() - 4);
  std::string launcher = folder + "/" + name + ".desktop";
  std::string exec = LinkExec(link.targetPath, link.arguments);
  std::string entry = ApplicationEntry(name, exec, {});
  // One that would start something else than the link does must not stay.
  if (entry.empty()) {
    unlink(launcher.c_str());
    return;
  }
  entry = ApplicationEntry(name, exec, WriteModuleIcon(DesktopFileId(name)));
  if (ReplaceFileContents(launcher, entry, 0755)) MarkTrusted(launcher);
}

}  // namespace shell
