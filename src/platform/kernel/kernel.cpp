#include "platform/kernel/kernel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/fault_points.h"
#include "platform/base/handle_table.h"

namespace {

DWORD& LastError() {
  static DWORD error = 0;
  return error;
}

struct KernelObject {
  int fd = -1;
  ~KernelObject() {
    if (fd >= 0) close(fd);  // releases the hold on the name
  }
};

platform::HandleTable<KernelObject>& Objects() {
  static platform::HandleTable<KernelObject> table(7);
  return table;
}

// The user's local namespace: a private folder of the user's runtime dir (or
// of /tmp, where anyone could have made it first). Used only when it is
// ours: our own folder, mode 0700, not a link; else -1.
int OpenNamespaceDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime ? runtime : "/tmp";
  std::string dir = base + "/velnariquorleth-objects-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 07777) != 0700) {
    close(fd);
    return -1;
  }
  return fd;
}

// Names become file names: anything but letters, digits, '-' and '_' is escaped.
std::string EncodedName(const char* name) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (std::isalnum(*p) || *p == '-' || *p == '_') {
      out += static_cast<char>(*p);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", *p);
      out += buf;
    }
  }
  return out;
}

bool IsHeld(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    flock(fd, LOCK_UN);
    return false;
  }
  return true;
}

// The named object's file in our namespace, or -1 (the last error set).
int OpenObjectFile(const char* name, int flags) {
  int dir = OpenNamespaceDir();
  if (dir < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  std::string file = "event-" + EncodedName(name);
  int fd = openat(dir, file.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  int error = errno;
  close(dir);
  if (fd < 0) SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
  return fd;
}

// A shared hold on the name, never waited for: whoever holds it exclusively
// (another user's process, a stuck one) must not stop our start. Without
// the hold the handle still works; the name is just not kept alive by us.
void Hold(int fd) { flock(fd, LOCK_SH | LOCK_NB); }

struct GlobalBlock {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

platform::HandleTable<GlobalBlock>& Blocks() {
  static platform::HandleTable<GlobalBlock> table(8);
  return table;
}

bool ShouldFail() { return fault::CallFails(fault::Point::GlobalAllocation); }

}  // namespace

DWORD GetLastError() { return LastError(); }
void SetLastError(DWORD error) { LastError() = error; }

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return Objects().Add<HANDLE>(std::make_unique<KernelObject>());
  }
  int fd = OpenObjectFile(name, O_CREAT);
  if (fd < 0) return nullptr;
  bool existed = IsHeld(fd);
  Hold(fd);
  auto object = std::make_unique<KernelObject>();
  object->fd = fd;
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return Objects().Add<HANDLE>(std::move(object));
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int fd = OpenObjectFile(name, 0);
  if (fd < 0) return nullptr;
  if (!IsHeld(fd)) {
    close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  Hold(fd);
  auto object = std::make_unique<KernelObject>();
  object->fd = fd;
  return Objects().Add<HANDLE>(std::move(object));
}

BOOL CloseHandle(HANDLE handle) { return Objects().Remove(handle) ? TRUE : FALSE; }

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n < 0) return 0;
  path[n] = 0;
  // Too small a buffer gets the path cut, terminated, and the size back.
  DWORD length = static_cast<DWORD>(n);
  if (length >= size) {
    std::memcpy(buffer, path, size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path, length + 1);
  return length;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  char path[4096];
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 0;
  int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, static_cast<int>(length), nullptr, 0);
  if (wide <= 0) return 0;
  std::u16string name(static_cast<std::size_t>(wide), u'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, static_cast<int>(length), name.data(), wide);
  // Too small a buffer gets the path cut, terminated, and the size back.
  if (name.size() >= size) {
    std::copy(name.begin(), name.begin() + (size - 1), buffer);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  return static_cast<DWORD>(name.size());
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (ShouldFail()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<GlobalBlock>();
  block->bytes.assign(bytes, 0);
  (void)flags;
  return Blocks().Add<HGLOBAL>(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT) {
  GlobalBlock* block = Blocks().Find(memory);
  if (!block || ShouldFail()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A locked block cannot move, as on the platform.
  if (block->locks > 0 && bytes > block->bytes.capacity()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->bytes.resize(bytes, 0);
  return memory;
}

LPVOID GlobalLock(HGLOBAL memory) {
  GlobalBlock* block = Blocks().Find(memory);
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.empty() ? nullptr : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalBlock* block = Blocks().Find(memory);
  if (!block || block->locks == 0) return FALSE;
  return --block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) { return Blocks().Remove(memory) ? nullptr : memory; }

std::size_t GlobalSize(HGLOBAL memory) {
  GlobalBlock* block = Blocks().Find(memory);
  return block ? block->bytes.size() : 0;
}

void OutputDebugStringA(LPCSTR text) {
  static const bool enabled = std::getenv("VELNARIQUORLETH_DEBUG") != nullptr;
  if (!enabled || !text) return;
  std::fprintf(stderr, "%s\n", text);
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the
// byte there starts none (overlong forms, surrogates and code points past
// U+10FFFF included).
std::size_t Utf8SequenceAt(const unsigned char* text, std::size_t n, std::size_t i, char32_t* cp) {
  unsigned char c = text[i];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > n) return 0;
  char32_t value = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char b = text[i + k];
    if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  *cp = value;
  return length;
}

}  // namespace

// The narrow code page is UTF-8. As the platform converts it: with
// MB_ERR_INVALID_CHARS a byte that starts no well-formed sequence fails the
// call; without, each such byte becomes U+FFFD and the next byte is read
// afresh, so no valid text after it is lost.
int MultiByteToWideChar(UINT, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideLength) {
  if (!text || length == 0 || length < -1 || wideLength < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t n = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
  std::u16string out;
  for (std::size_t i = 0; i < n;) {
    char32_t cp = 0;
    std::size_t used = Utf8SequenceAt(bytes, n, i, &cp);
    if (used == 0) {
      if (flags & MB_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      cp = 0xFFFD;
      used = 1;
    }
    i += used;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  if (wideLength == 0) return static_cast<int>(out.size());
  if (!wide || out.size() > static_cast<std::size_t>(wideLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(out.begin(), out.end(), wide);
  return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideLength, LPSTR text, int length, LPCSTR, BOOL* usedDefault) {
  if (!wide) return 0;
  std::size_t n = 0;
  if (wideLength < 0) {
    while (wide[n]) ++n;
    ++n;
  } else {
    n = static_cast<std::size_t>(wideLength);
  }
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = wide[i];
    // A surrogate pair is one code point; a lone surrogate becomes U+FFFD.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
    else if (cp >= 0xD800 && cp < 0xE000)
      cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  if (usedDefault) *usedDefault = FALSE;
  if (length == 0) return static_cast<int>(out.size());
  if (!text || out.size() > static_cast<std::size_t>(length)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(out.begin(), out.end(), text);
  return static_cast<int>(out.size());
}

DWORD GetTickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace kernel {
std::size_t LiveGlobalBlocks() { return Blocks().LiveCount(); }
std::size_t LiveKernelHandles() { return Objects().LiveCount(); }
}  // namespace kernel
