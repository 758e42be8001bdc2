// The platform's scalar types, handles and geometry records, with the
// platform's sizes and values, so the system's code reads as it was written.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = ULONG_PTR;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = std::int32_t;
using COLORREF = DWORD;
using ATOM = WORD;
using CHAR = char;
using WCHAR = char16_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using HGDIOBJ = void*;
using HGLOBAL = void*;

// GLib defines these as macros with the same values; either may come first.
#ifndef TRUE
inline constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
inline constexpr BOOL FALSE = 0;
#endif

// Distinct handle types, as the platform declares them: a pointer to an
// empty tag struct, never dereferenced. The value encodes a table slot.
struct HWND__ { int unused; };
// A separate tag for each kind makes the compiler reject an HDC where an HWND is due. HGDIOBJ and
// HANDLE are void* and take any of them without a check.
struct HDC__ { int unused; };
struct HBITMAP__ { int unused; };
struct HBRUSH__ { int unused; };
struct HPEN__ { int unused; };
struct HRGN__ { int unused; };
struct HFONT__ { int unused; };
struct HICON__ { int unused; };
struct HMENU__ { int unused; };
struct HINSTANCE__ { int unused; };
struct HPALETTE__ { int unused; };
struct HMONITOR__ { int unused; };
using HWND = HWND__*;
using HDC = HDC__*;
using HBITMAP = HBITMAP__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HRGN = HRGN__*;
using HFONT = HFONT__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HMENU = HMENU__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HPALETTE = HPALETTE__*;
using HMONITOR = HMONITOR__*;

// The members start at zero, so a plain declaration is already the origin.
struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// By the platform's convention right and bottom lie just outside the area: the width is right -
// left, and a rectangle from 10 to 30 covers 10 to 29.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// A default one reads as WM_NULL for no window.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 only; on a 64-bit build the upper half of the value is dropped.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
// Both words widen to DWORD before the shift, as a WORD would become a signed int and a high word
// of 0x8000 would reach its sign bit.
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// Goes back through DWORD so that the upper half stays zero on 64-bit builds: a high word of
// 0x8000 gives 0x80000000 here, while MAKELPARAM extends the sign.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed in an LPARAM, as GET_X_LPARAM reads them.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }
// Each coordinate keeps its low 16 bits, which GET_X_LPARAM and GET_Y_LPARAM read back with the
// sign: -5 travels as 0xFFFB and returns as -5. Outside -32768 to 32767 it wraps, so 40000 comes
// back as -25536.
constexpr LPARAM MakePointLParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Red is the lowest byte, the reverse of the usual 0xRRGGBB: RGB(255, 128, 0) is 0x0080FF.
// Components wrap instead of clamping, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Integer resource ids travel in a name pointer, as MAKEINTRESOURCE does.
inline LPCSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(id & 0xFFFF)); }
// Must be asked before a name is read as text, since an id is no address to follow. A null name
// counts as an id too, with value 0.
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0; }
inline UINT ResourceIdOf(LPCSTR name) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)); }

inline constexpr HRESULT S_OK = 0;
// A success code that isn't zero: SUCCEEDED accepts it, a comparison with S_OK does not.
inline constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set, so the cast to the signed HRESULT makes them negative,
// which is what FAILED tests.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
