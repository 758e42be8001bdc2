// Shell link files as the platform writes them: a fixed header, LinkInfo
// with the target's local path, and counted UTF-16 strings.
#include "platform/shell/shell_link.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>

#include "common/com_object.h"
#include "platform/base/fault_points.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/bounded_file.h"
#include "platform/shell/desktop_launcher.h"
#include "platform/shell/replace_file.h"
#include "platform/shell/shell.h"

namespace shell {

namespace {

// 0x4C is 76 bytes. The header also stores its own size in its first field, so the parser uses
// this value both as a length and as a check.
constexpr std::uint32_t kHeaderSize = 0x4C;
// These flag bits tell a reader which optional parts follow the header. BuildLinkFile sets only
// kHasLinkInfo, kHasArguments and kIsUnicode, but ParseLinkFile must know the others to step over
// their parts.
constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
constexpr std::uint32_t kHasName = 0x4;
constexpr std::uint32_t kHasRelativePath = 0x8;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
constexpr std::uint32_t kIsUnicode = 0x80;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
// 0x24 is 36 bytes: seven four-byte fields (0x1C) and then the two offsets of the wide strings. A
// shorter LinkInfo header has no wide offsets to read.
constexpr std::uint32_t kLinkInfoHeaderWithUnicode = 0x24;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kFileAttributeDirectory = 0x10;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
constexpr std::uint32_t kShowNormal = 1;
constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001u);

// The first call only measures and the second fills a buffer of that size. The length is passed
// explicitly, so the result holds no terminator of its own.
std::u16string Utf16(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Appends values low byte first by shifting, so the file's byte order does not depend on the
// machine's.
class Writer {
 public:
  void U16(std::uint32_t v) {
    bytes.push_back(static_cast<unsigned char>(v));
    bytes.push_back(static_cast<unsigned char>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Bytes(const void* data, std::size_t n) {
    auto p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + n);
  }
  // The extra byte is the terminator that c_str() guarantees.
  void Ansi(const std::string& s) { Bytes(s.c_str(), s.size() + 1); }
  void Wide(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  // Overwrites four bytes already appended, for sizes and offsets known only later; `at` + 4 must
  // not pass the end of `bytes`.
  void Put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  }
  std::vector<unsigned char> bytes;
};

// U16, U32 and the string readers index without a bounds check, so a caller must first prove the
// range with Has. The vector is held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& b) : bytes_(b) {}
  // Subtracting instead of adding `at` and `n` keeps a huge length from wrapping round. With 76
  // bytes, `at` 70 and `n` 10, it compares 10 with 6 and refuses.
  bool Has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  std::uint32_t U16(std::size_t at) const { return bytes_[at] | (bytes_[at + 1] << 8); }
  std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
  // A terminated string inside [at, end); false when unterminated.
  bool Ansi(std::size_t at, std::size_t end, std::string* out) const {
    for (std::size_t i = at; i < end; ++i)
      if (bytes_[i] == 0) {
        out->assign(reinterpret_cast<const char*>(&bytes_[at]), i - at);
        return true;
      }
    return false;
  }
  bool Wide(std::size_t at, std::size_t end, std::u16string* out) const {
    out->clear();
    // Both bytes of a unit must lie before `end`, so an odd last byte is never read as half a
    // character.
    for (std::size_t i = at; i + 1 < end; i += 2) {
      char16_t c = static_cast<char16_t>(U16(i));
      if (c == 0) return true;
      out->push_back(c);
    }
    return false;
  }

 private:
  const std::vector<unsigned char>& bytes_;
};

std::uint64_t FileTime(const timespec& t) {
  constexpr std::uint64_t kEpochDifference = 11644473600ull;  // 1601 to 1970, seconds
  if (t.tv_sec < 0) return 0;
  // Counts 100-nanosecond steps since 1601. One second and 500 nanoseconds after the 1970 epoch
  // gives 11644473601 * 10000000 + 5 = 116444736010000005.
  return (static_cast<std::uint64_t>(t.tv_sec) + kEpochDifference) * 10000000ull +
         static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

// A link is a few hundred bytes; what is not a regular file of a link's size
// (a folder of that name, a FIFO) is refused, with a line.
constexpr std::size_t kLargestLinkFile = 64 * 1024;

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* out) {
  std::string bytes;
  if (!ReadFileOrSayWhy(path, kLargestLinkFile, &bytes)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

// Raised by ShellLink's constructor, lowered by its destructor and read by LiveShellLinks; atomic,
// so links on different threads keep the count right.
std::atomic<int> liveLinks{0};

// The wide interface over the same link: its strings are UTF-16 of the
// link's UTF-8 ones.
class WideShellLink : public IShellLinkW {
 public:
  HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW*, DWORD) override {
    // CopyOut subtracts one from `size` for the terminator, so zero or less has to be turned away
    // here.
    if (!file || size <= 0) return E_INVALIDARG;
    CopyOut(Utf16(Link().targetPath), file, size);
    // S_FALSE tells a link without a target from one with a target; the buffer holds an empty
    // string by then.
    return Link().targetPath.empty() ? S_FALSE : S_OK;
  }
  HRESULT GetArguments(LPWSTR arguments, int size) override {
    if (!arguments || size <= 0) return E_INVALIDARG;
    CopyOut(Utf16(Link().arguments), arguments, size);
    return S_OK;
  }
  HRESULT SetArguments(LPCWSTR arguments) override {
    if (!arguments) return E_INVALIDARG;
    Change().arguments = Utf8(arguments);
    return S_OK;
  }
  HRESULT SetPath(LPCWSTR file) override {
    if (!file) return E_INVALIDARG;
    Change().targetPath = Utf8(file);
    return S_OK;
  }

 protected:
  ~WideShellLink() = default;
  // The derived class owns the link's data, and these two are the way to it. Readers use Link;
  // setters must go through Change, which also marks the link as unsaved.
  virtual const LinkFile& Link() const = 0;
  virtual LinkFile& Change() = 0;

 private:
  static void CopyOut(const std::u16string& value, char16_t* out, int size) {
    // `size` counts the terminator: "abcdef" into a buffer of 4 gives "abc" and a zero.
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(size) - 1);
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
  }
};

// Both string interfaces work on the one `link_`, so a path set through either is seen by the
// other and by Save. The narrow methods copy its bytes as they are; the wide ones convert from and
// to UTF-8.
class ShellLink final : public ComObject<IShellLinkA, WideShellLink, IPersistFile> {
 public:
  ShellLink() { ++liveLinks; }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    // The object has several IUnknown bases. Answering IUnknown through the same one each time
    // keeps COM's identity rule, by which two IUnknown pointers to one object compare equal.
    if (iid == IID_IUnknown || iid == IID_IShellLinkA) return Offer(out, static_cast<IShellLinkA*>(this));
    if (iid == IID_IShellLinkW) return Offer(out, static_cast<IShellLinkW*>(this));
    if (iid == IID_IPersistFile || iid == IID_IPersist) {
      // When the fault point fires, the answer is the one an unsupported interface gets, so
      // callers can be run through that failure.
      if (fault::CallFails(fault::Point::ComPersistFile)) return Offer<IPersistFile>(out, nullptr);
      return Offer(out, static_cast<IPersistFile*>(this));
    }
    return Offer<IUnknown>(out, nullptr);
  }

  HRESULT GetPath(LPSTR file, int size, WIN32_FIND_DATAA*, DWORD) override {
    if (!file || size <= 0) return E_INVALIDARG;
    CopyOut(link_.targetPath, file, size);
    return link_.targetPath.empty() ? S_FALSE : S_OK;
  }
  HRESULT GetArguments(LPSTR arguments, int size) override {
    if (!arguments || size <= 0) return E_INVALIDARG;
    CopyOut(link_.arguments, arguments, size);
    return S_OK;
  }
  HRESULT SetArguments(LPCSTR arguments) override {
    if (!arguments) return E_INVALIDARG;
    link_.arguments = arguments;
    dirty_ = true;
    return S_OK;
  }
  HRESULT SetPath(LPCSTR file) override {
    if (!file) return E_INVALIDARG;
    link_.targetPath = file;
    dirty_ = true;
    return S_OK;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(LPCOLESTR fileName, DWORD) override {
    if (!fileName) return E_INVALIDARG;
    std::vector<unsigned char> bytes;
    // Whatever stops the read, a missing file or a refused one, gives this same code; only bytes
    // that were read but do not parse give STG_E_INVALIDHEADER.
    if (!ReadWholeFile(FileSystemPath(Utf8(fileName)), &bytes)) return STG_E_FILENOTFOUND;
    // Parsed into a local first, so a failed Load leaves the link, its file name and its dirty
    // mark as they were.
    LinkFile loaded;
    if (!ParseLinkFile(bytes, &loaded)) return STG_E_INVALIDHEADER;
    link_ = std::move(loaded);
    current_ = fileName;
    dirty_ = false;
    return S_OK;
  }
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override {
    // A null name saves to the file last loaded or remembered; with no such file the name is empty
    // and the call fails.
    std::u16string name = fileName ? std::u16string(fileName) : current_;
    if (name.empty()) return E_INVALIDARG;
    std::string path = FileSystemPath(Utf8(name));
    if (!ReplaceFileContents(path, BuildLinkFile(link_))) return STG_E_WRITEFAULT;
    // Comes after the write, so a link file that could not be written leaves the launcher
    // untouched.
    UpdateDesktopLauncher(path, link_);
    // Saving under a given name without `remember` makes a copy: the link keeps its earlier file
    // name and stays dirty if it was.
    if (remember || !fileName) {
      current_ = name;
      dirty_ = false;
    }
    return S_OK;
  }
  HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT GetCurFile(LPOLESTR* fileName) override {
    // The out pointer is cleared even though the call fails, so the caller is not left with an
    // unset value to use or free.
    if (fileName) *fileName = nullptr;
    return kNotImplemented;  // would need the task allocator
  }

 private:
  // Being private, it keeps outside code from deleting a ShellLink directly or making one on the
  // stack.
  ~ShellLink() override { --liveLinks; }

  const LinkFile& Link() const override { return link_; }
  LinkFile& Change() override {
    dirty_ = true;
    return link_;
  }

  static void CopyOut(const std::string& value, char* out, int size) {
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(out, value.data(), n);
    out[n] = 0;
  }

  LinkFile link_;
  // The name as the caller gave it, in platform form; empty until a Load or a remembered Save
  // succeeds.
  std::u16string current_;
  bool dirty_ = false;
};

}  // namespace

// The cast names one of several IUnknown bases, the same one QueryInterface answers with.
IUnknown* NewShellLink() { return static_cast<IShellLinkA*>(new ShellLink); }

std::vector<unsigned char> BuildLinkFile(const LinkFile& link) {
  bool hasTarget = !link.targetPath.empty();
  struct stat info {};
  // A target that cannot be found is no error: the link is still written, with zeros for its
  // attributes, times, size and volume number.
  bool found = hasTarget && stat(FileSystemPath(link.targetPath).c_str(), &info) == 0;

  // The flags must match the parts written below, since a reader finds each part only by stepping
  // over the ones flagged before it.
  std::uint32_t flags = kIsUnicode;
  if (hasTarget) flags |= kHasLinkInfo;
  if (!link.arguments.empty()) flags |= kHasArguments;

  // CLSID_ShellLink as it lies in the file: the first three fields are stored low byte first, so
  // 0x00021401 becomes 01 14 02 00.
  static constexpr unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  Writer w;
  w.U32(kHeaderSize);
  w.Bytes(kClsid, sizeof kClsid);
  w.U32(flags);
  // The target's attributes, times and size, as the shell records them.
  w.U32(!found ? 0 : S_ISDIR(info.st_mode) ? kFileAttributeDirectory : kFileAttributeArchive);
  w.U64(found ? FileTime(info.st_ctim) : 0);
  w.U64(found ? FileTime(info.st_atim) : 0);
  w.U64(found ? FileTime(info.st_mtim) : 0);
  // The field keeps the low 32 bits only: a file of 4294967301 bytes is recorded as 5.
  w.U32(found ? static_cast<std::uint32_t>(info.st_size) : 0);
  w.U32(0);  // icon index
  w.U32(kShowNormal);
  w.U16(0);  // hot key
  // These last ten zero bytes are reserved and bring the header to exactly kHeaderSize.
  w.U16(0);
  w.U32(0);
  w.U32(0);

  if (hasTarget) {
    // Offsets inside LinkInfo count from this point, not from the start of the file.
    std::size_t start = w.bytes.size();
    w.U32(0);  // LinkInfoSize, known at the end
    w.U32(kLinkInfoHeaderWithUnicode);
    w.U32(kVolumeIdAndLocalBasePath);
    w.U32(kLinkInfoHeaderWithUnicode);  // the VolumeID follows the header
    std::size_t offsets = w.bytes.size();
    // Placeholders, patched below at `offsets` plus 0, 8, 12 and 16. The network slot at plus 4
    // stays zero because a local target has none.
    for (int i = 0; i < 5; ++i) w.U32(0);  // local path, network, suffix, and their wide twins
    // VolumeID: a fixed drive with an empty label.
    w.U32(0x11);
    w.U32(kDriveFixed);
    w.U32(found ? static_cast<std::uint32_t>(info.st_dev) : 0);
    // The label's offset, just past the VolumeID's four four-byte fields; with one label byte the
    // whole is the 0x11 written as its size.
    w.U32(0x10);
    w.U16(0);
    w.bytes.pop_back();  // the label is a single terminator byte
    auto here = [&] { return static_cast<std::uint32_t>(w.bytes.size() - start); };
    // For the target "/a" the narrow path starts at 36 + 17 = 53, its suffix at 56, the wide path
    // at 57 and the wide suffix at 63, and LinkInfo ends at 65.
    w.Put32(offsets, here());
    w.Ansi(link.targetPath);
    w.Put32(offsets + 8, here());
    w.Ansi("");
    // The wide copy keeps paths outside the ANSI code page exact.
    w.Put32(offsets + 12, here());
    w.Wide(Utf16(link.targetPath));
    w.Put32(offsets + 16, here());
    w.Wide(u"");
    w.Put32(start, here());
  }

  if (!link.arguments.empty()) {
    std::u16string wide = Utf16(link.arguments);
    // The count is 16 bits wide and leaves out any terminator. The loop stops at the same limit,
    // so count and characters agree even for longer arguments.
    w.U16(static_cast<std::uint32_t>(std::min<std::size_t>(wide.size(), 0xFFFF)));
    for (std::size_t i = 0; i < wide.size() && i < 0xFFFF; ++i) w.U16(wide[i]);
  }
  w.U32(0);  // terminal extra-data block
  return w.bytes;
}

// `pos` walks the parts in file order, and each length is checked before the bytes it covers are
// read. `out` is written only on success.
bool ParseLinkFile(const std::vector<unsigned char>& bytes, LinkFile* out) {
  static constexpr unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  Reader r(bytes);
  // Has must come first, as the other tests index unchecked. It also covers the flags at offset
  // 20.
  if (!r.Has(0, kHeaderSize) || r.U32(0) != kHeaderSize || std::memcmp(&bytes[4], kClsid, 16) != 0) return false;
  std::uint32_t flags = r.U32(20);
  std::size_t pos = kHeaderSize;
  LinkFile link;

  // The ID list is stepped over unread: a list of 20 bytes moves `pos` from 76 to 98.
  if (flags & kHasLinkTargetIdList) {
    if (!r.Has(pos, 2)) return false;
    std::size_t size = r.U16(pos);
    if (!r.Has(pos + 2, size)) return false;
    pos += 2 + size;
  }

  if (flags & kHasLinkInfo) {
    if (!r.Has(pos, 0x1C)) return false;
    std::size_t size = r.U32(pos);
    std::size_t header = r.U32(pos + 4);
    // 0x1C covers the seven fields each LinkInfo has. Once the header fits in `size` and `size`
    // fits in the file, the wide offsets of a longer header are within bounds too.
    if (size < 0x1C || header < 0x1C || header > size || !r.Has(pos, size)) return false;
    std::size_t end = pos + size;
    if (r.U32(pos + 8) & kVolumeIdAndLocalBasePath) {
      std::u16string wide;
      // Zero stands for "no wide path", since an offset of zero would point at LinkInfo itself.
      std::size_t wideAt = header >= kLinkInfoHeaderWithUnicode ? r.U32(pos + 28) : 0;
      std::size_t basePath = r.U32(pos + 16);
      std::size_t suffix = r.U32(pos + 24);
      std::string narrow, tail;
      // The wide path wins where there is one; the narrow path is the fallback and is kept byte
      // for byte.
      if (wideAt && wideAt < size) {
        if (!r.Wide(pos + wideAt, end, &wide)) return false;
        link.targetPath = Utf8(wide);
      } else {
        if (basePath >= size || !r.Ansi(pos + basePath, end, &narrow)) return false;
        link.targetPath = narrow;
      }
      // The full target is the base path followed by the suffix. BuildLinkFile puts the whole path
      // in the base and leaves the suffix empty.
      std::size_t wideSuffix = header >= kLinkInfoHeaderWithUnicode ? r.U32(pos + 32) : 0;
      if (wideSuffix && wideSuffix < size) {
        if (!r.Wide(pos + wideSuffix, end, &wide)) return false;
        link.targetPath += Utf8(wide);
      } else if (suffix && suffix < size) {
        if (!r.Ansi(pos + suffix, end, &tail)) return false;
        link.targetPath += tail;
      }
    }
    // Moves by the declared size, not to where the last string ended, so anything else in LinkInfo
    // is skipped.
    pos = end;
  }

  std::size_t unit = (flags & kIsUnicode) ? 2 : 1;
  // The list's order is the order of the strings in the file and must stay so, or a count would be
  // read from the wrong place.
  for (std::uint32_t bit : {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
    if (!(flags & bit)) continue;
    if (!r.Has(pos, 2)) return false;
    std::size_t count = r.U16(pos);
    // The count is in characters: 5 of them in UTF-16 take 10 bytes, and `pos` then moves by 12
    // with the count itself.
    if (!r.Has(pos + 2, count * unit)) return false;
    if (bit == kHasArguments) {
      if (unit == 2) {
        std::u16string wide;
        for (std::size_t i = 0; i < count; ++i) wide.push_back(static_cast<char16_t>(r.U16(pos + 2 + 2 * i)));
        link.arguments = Utf8(wide);
      } else {
        link.arguments.assign(reinterpret_cast<const char*>(&bytes[pos + 2]), count);
      }
    }
    pos += 2 + count * unit;
  }
  *out = std::move(link);
  return true;
}

std::string FileSystemPath(const std::string& platformPath) {
  // Changes separators only: "C:\a" becomes "C:/a", with the drive letter kept.
  std::string path = platformPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

int LiveShellLinks() { return liveLinks; }

}  // namespace shell
