// The shell: shell links (IShellLinkA and IShellLinkW with IPersistFile), the
// special folders, and ShellExecuteA. Paths use "\" as a separator as the platform
// does; it becomes "/" where a path meets the file system.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/com/com.h"
#include "platform/shell/shell_execute.h"
#include "platform/user/user.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

using LPCOLESTR = const OLECHAR*;

inline constexpr CLSID CLSID_ShellLink{0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkA{0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkW{0x000214F9, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile{0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);

struct WIN32_FIND_DATAA;  // never filled: GetPath takes nullptr for it
struct WIN32_FIND_DATAW;

// Only the members this system and its tests use; a link starts empty.
struct IShellLinkA : IUnknown {
  // The target as set or loaded; cut to `size` - 1 characters.
  virtual HRESULT GetPath(LPSTR file, int size, WIN32_FIND_DATAA* findData, DWORD flags) = 0;
  virtual HRESULT GetArguments(LPSTR arguments, int size) = 0;
  virtual HRESULT SetArguments(LPCSTR arguments) = 0;
  virtual HRESULT SetPath(LPCSTR file) = 0;

 protected:
  ~IShellLinkA() = default;
};

// The same link in UTF-16, whatever the code page: the one the system writes.
struct IShellLinkW : IUnknown {
  virtual HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* findData, DWORD flags) = 0;
  virtual HRESULT GetArguments(LPWSTR arguments, int size) = 0;
  virtual HRESULT SetArguments(LPCWSTR arguments) = 0;
  virtual HRESULT SetPath(LPCWSTR file) = 0;

 protected:
  ~IShellLinkW() = default;
};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistFile : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
  // Writes a shell link file; replaces an existing one.
  virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR fileName) = 0;
  virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;

 protected:
  ~IPersistFile() = default;
};

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
// The folder's file-system path into `path` (MAX_PATH characters). Without
// `create`, a folder that does not exist fails.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
// In UTF-16; a folder whose name is not UTF-8 has none.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);

namespace shell {

// What a shell link file holds that this layer reads back.
struct LinkFile {
  std::string targetPath;
  std::string arguments;
};
// Parses a shell link file; false for anything malformed or cut short.
bool ParseLinkFile(const std::vector<unsigned char>& bytes, LinkFile* out);
std::vector<unsigned char> BuildLinkFile(const LinkFile& link);

// A platform path ("\" separators) as the file system names it.
std::string FileSystemPath(const std::string& platformPath);
// The Exec value of a desktop entry that runs `program` with `arguments`:
// quoted and escaped so that no character changes what runs.
std::string DesktopEntryExec(const std::string& program, const std::vector<std::string>& arguments);
// A command line split as the platform's programs split theirs.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

}  // namespace shell
