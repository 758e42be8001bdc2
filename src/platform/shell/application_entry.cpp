// The parts of a freedesktop desktop entry that the applications menu's entry
// (the "StartPin" verb) and the desktop's launcher beside a shell link share.
#include "platform/shell/application_entry.h"

#include <cairo.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/embedded.h"
#include "platform/resources/resources.h"
#include "platform/shell/replace_file.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_paths.h"

namespace shell {

namespace {

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The escapes of a string value; empty when the text cannot be one (other
// control characters, or not UTF-8).
bool EscapeString(const std::string& text, std::string* out) {
  if (!ValidUtf8(text)) return false;
  out->clear();
  for (char c : text) {
    switch (c) {
      case '\\': *out += "\\\\"; break;
      case '\n': *out += "\\n"; break;
      case '\t': *out += "\\t"; break;
      case '\r': *out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        *out += c;
    }
  }
  return true;
}

std::string QuoteArgument(const std::string& argument) {
  static constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
  bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
  std::string out = quote ? "\"" : "";
  for (char c : argument) {
    if (c == '%') {
      out += "%%";  // never a field code
      continue;
    }
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

// The lowest-numbered icon is the one the platform shows for a module.
bool WriteModuleIconPng(const std::string& path) {
  const resources::EmbeddedFile* first = nullptr;
  for (const auto& file : resources::EmbeddedFiles())
    if (file.kind == resources::EmbeddedKind::Icon && (!first || file.id < first->id)) first = &file;
  if (!first) return false;
  std::span<const unsigned char> bytes(first->begin, first->end);
  // The largest entry of the directory: desktops scale down better than up.
  int size = 0;
  if (bytes.size() >= 6) {
    std::size_t count = bytes[4] | (bytes[5] << 8);
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
      int width = bytes[6 + 16 * i];
      size = std::max(size, width == 0 ? 256 : width);
    }
  }
  HICON icon = gdi::LoadIconFile(bytes, size, size, false);
  if (!icon) return false;
  gdi::IconImage image;
  bool rendered = gdi::RenderIcon(icon, &image);
  DestroyIcon(icon);
  if (!rendered || image.pixels.empty()) return false;

  int width = image.pixels.width(), height = image.pixels.height();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = image.pixels.Pixel(x, y);
      std::uint32_t a = p >> 24;
      auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  std::vector<unsigned char> png;
  auto append = [](void* closure, const unsigned char* chunk, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), chunk, chunk + length);
    return CAIRO_STATUS_SUCCESS;
  };
  bool written = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS &&
                 ReplaceFileContents(path, png);
  cairo_surface_destroy(surface);
  return written;
}


// The running program as the kernel names it; empty when unknown.
std::string RunningProgram() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

// `path` is the running program's own name, and that name still leads to its
// file (not to one put there since).
bool NamesRunningProgram(const std::string& path) {
  struct stat named {}, running {};
  return !path.empty() && path == RunningProgram() && stat(path.c_str(), &named) == 0 &&
         stat("/proc/self/exe", &running) == 0 && named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

// An argument with its field codes expanded; false for any but "%%", which
// our entries never carry.
bool ExpandFieldCodes(const std::string& argument, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] != '%') {
      *out += argument[i];
      continue;
    }
    if (i + 1 >= argument.size() || argument[i + 1] != '%') return false;
    *out += '%';
    ++i;
  }
  return true;
}

// Whether a desktop reads `exec` as exactly `program` with `arguments`, the
// way GIO reads an entry: the value unescaped, split as a shell splits it,
// field codes expanded in the arguments; the program is looked up as it is
// written, so one with a "%" in its name is another file to GIO.
bool ReadsBackAs(const std::string& exec, const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = "[Desktop Entry]\nExec=" + exec + "\n";
  GKeyFile* file = g_key_file_new();
  gchar* value = nullptr;
  gchar** argv = nullptr;
  gint argc = 0;
  bool same = g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr) &&
              (value = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr)) != nullptr &&
              g_shell_parse_argv(value, &argc, &argv, nullptr) &&
              static_cast<std::size_t>(argc) == arguments.size() + 1 && program == argv[0];
  std::string expanded;
  for (std::size_t i = 0; same && i < arguments.size(); ++i)
    same = ExpandFieldCodes(argv[i + 1], &expanded) && expanded == arguments[i];
  g_strfreev(argv);
  g_free(value);
  g_key_file_free(file);
  return same;
}

}  // namespace

// mkdir -p, for the user's own data folders.
bool MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    mkdir(path.substr(0, i).c_str(), 0755);
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DesktopEntryExec(const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = QuoteArgument(program);
  for (const std::string& argument : arguments) command += " " + QuoteArgument(argument);
  std::string value;
  return EscapeString(command, &value) ? value : std::string();
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> out;
  std::string current;
  bool inQuotes = false, inArgument = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    char c = commandLine[i];
    if ((c == ' ' || c == '\t') && !inQuotes) {
      if (inArgument) out.push_back(std::exchange(current, {}));
      inArgument = false;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      std::size_t n = 0;
      while (i < commandLine.size() && commandLine[i] == '\\') ++n, ++i;
      if (i < commandLine.size() && commandLine[i] == '"') {
        current.append(n / 2, '\\');
        if (n % 2) current += '"';
        else --i;  // the quote is a delimiter: handled next round
      } else {
        current.append(n, '\\');
        --i;
      }
    } else if (c == '"') {
      if (inQuotes && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
    } else {
      current += c;
    }
  }
  if (inArgument) out.push_back(current);
  return out;
}

std::string LinkExec(const std::string& targetPath, const std::string& arguments) {
  std::string program = FileSystemPath(targetPath);
  if (!NamesRunningProgram(program)) return {};
  std::vector<std::string> split = SplitCommandLine(arguments);
  std::string exec = DesktopEntryExec(program, split);
  return !exec.empty() && ReadsBackAs(exec, program, split) ? exec : std::string();
}

std::string DesktopFileId(const std::string& name) {
  // A desktop-file id takes letters, digits, "-", "_" and "." only.
  std::string id;
  for (unsigned char c : name) id += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(std::tolower(c)) : '_';
  return id;
}

std::string WriteModuleIcon(const std::string& id) {
  std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
  std::string iconPath = data + "/icons/" + id + ".png";
  if (data.empty() || !MakeFolders(data + "/icons") || !WriteModuleIconPng(iconPath)) return {};
  return iconPath;
}

std::string ApplicationEntry(const std::string& name, const std::string& exec, const std::string& iconPath) {
  std::string escapedName, escapedIcon;
  if (exec.empty() || !EscapeString(name, &escapedName)) return {};
  std::string iconLine;
  if (!iconPath.empty() && EscapeString(iconPath, &escapedIcon)) iconLine = "Icon=" + escapedIcon + "\n";
  return "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + escapedName + "\nExec=" + exec + "\n" + iconLine +
         "Terminal=false\nCategories=Game;\n";
}

}  // namespace shell
