// The graphics calls the system makes, with the platform's names, records,
// constants and results. Pixels are 32-bpp; monochrome bitmaps keep their
// 1-bpp identity (GetObject reports it, blits convert with the DC colours).
#pragma once

#include "platform/base/win_types.h"

// ---- Records -------------------------------------------------------------

struct BITMAP {
  // On the platform this is 0 for a bitmap; it is not one of the OBJ_ type codes that
  // GetObjectType gives.
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  // Bytes from the start of one row to the next, padding included, so a walk over the rows must
  // step by this and not by a size worked out from bmWidth.
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

// Order and widths follow the platform's record, which is also the header inside bitmap and icon
// files: three 4-byte fields, two 2-byte ones and six more of 4 bytes make 40, the value a caller
// puts in biSize.
struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  // By the DIB convention a positive height means the bottom row comes first, and a negative one
  // means the top row comes first.
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  // May be 0 for BI_RGB data, whose size follows from the width, height and depth.
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  // For depths up to 8 bits, 0 stands for the full table of 2 to the power biBitCount colours,
  // such as 256 at 8 bpp.
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// Blue comes first, so the four bytes read as a little-endian number give 0x00RRGGBB. A COLORREF
// is 0x00BBGGRR, so converting between the two means swapping red and blue.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Stands for a table of any length: a caller that needs n colours allocates the header plus n
  // entries, not sizeof(BITMAPINFO).
  RGBQUAD bmiColors[1];
};

struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  // Pointer-sized because a BS_PATTERN brush carries its bitmap handle here.
  ULONG_PTR lbHatch = 0;
};

struct LOGPEN {
  UINT lopnStyle = 0;
  // Only x counts as the pen width; the platform ignores y.
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

inline constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
  // Negative asks for a character height, positive for a cell height that includes the internal
  // leading, and 0 for the default size.
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  // The terminating zero counts, so a face name has at most 31 characters.
  CHAR lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
  // Equals tmAscent plus tmDescent. Internal leading lies inside this height, while external
  // leading is extra space to add between lines.
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
};

// Goes both ways: CreateIconIndirect copies the pixels of the two bitmaps, which stay the
// caller's, while GetIconInfo makes new bitmaps that the caller must free with DeleteObject.
struct ICONINFO {
  BOOL fIcon = FALSE;
  // CreateIconIndirect reads the hot spot for cursors only (fIcon FALSE); an icon gets its centre.
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  // With no hbmColor this bitmap is twice the icon's height, the AND part above the XOR part.
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};

struct RGNDATAHEADER {
  DWORD dwSize = 0;
  DWORD iType = 0;
  DWORD nCount = 0;
  // Byte size of the rectangles alone, without this header.
  DWORD nRgnSize = 0;
  RECT rcBound;
};

struct RGNDATA {
  RGNDATAHEADER rdh;
  // Start of nCount RECTs laid end to end, so the whole block takes the header size plus nCount
  // times sizeof(RECT).
  char Buffer[1];
};

struct XFORM;  // never used: ExtCreateRegion takes no transform here

// ---- Constants -----------------------------------------------------------

inline constexpr DWORD SRCCOPY = 0x00CC0020;
// In these codes bits 16 to 23 are a truth table indexed by 4 * pattern + 2 * source +
// destination. Here 0xEE is 11101110 in binary: only indexes 0 and 4, where source and destination
// are both 0, give 0, which is source OR destination.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
// 0x44 sets only indexes 2 and 6: source AND NOT destination.
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
// 0xBB clears only indexes 2 and 6: NOT source OR destination.
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
// From here on the table gives the same result for either source bit, so these codes need no
// source DC and suit PatBlt.
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD RDH_RECTANGLES = 1;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// The first source minus the second, so unlike AND, OR and XOR the order of the sources matters.
inline constexpr int RGN_DIFF = 4;
// Takes the first source alone.
inline constexpr int RGN_COPY = 5;
inline constexpr int ERROR_REGION = 0;  // GDI's ERROR result of region calls
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_PATTERN = 3;

inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;
inline constexpr int OBJ_MEMDC = 10;

inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;

// Its top byte is set, which no plain 0x00BBGGRR colour has, so a failure cannot be mistaken for
// white, 0x00FFFFFF.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

// DrawText
inline constexpr UINT DT_TOP = 0x0;
// Zero, like DT_TOP, so it cannot be tested with &; it holds when neither DT_CENTER nor DT_RIGHT
// is given.
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
// On the platform this and DT_BOTTOM take effect only together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOCLIP = 0x100;
// Measures instead of drawing and writes the result into the rectangle.
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;

// DrawState
inline constexpr UINT DST_COMPLEX = 0x0;
// The DST_ values are numbers in the low four bits, not flags: DST_ICON is 3, which has the bits
// of both text types. DrawStateA masks with 0xF first, so DST_ICON | DSS_DISABLED, 0x23, gives
// type 3 with the disabled bit apart.
inline constexpr UINT DST_TEXT = 0x1;
inline constexpr UINT DST_PREFIXTEXT = 0x2;
inline constexpr UINT DST_ICON = 0x3;
inline constexpr UINT DST_BITMAP = 0x4;
inline constexpr UINT DSS_NORMAL = 0x0;
inline constexpr UINT DSS_UNION = 0x10;
inline constexpr UINT DSS_DISABLED = 0x20;
inline constexpr UINT DSS_MONO = 0x80;
inline constexpr UINT DSS_RIGHT = 0x8000;
using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);

// DrawIconEx
inline constexpr UINT DI_MASK = 0x1;
inline constexpr UINT DI_IMAGE = 0x2;
// Both bits together, so "some part is wanted" is a non-zero & while "the full icon" needs ==
// DI_NORMAL after the &.
inline constexpr UINT DI_NORMAL = 0x3;

// ---- Device contexts -----------------------------------------------------

HDC CreateCompatibleDC(HDC hdc);  // NULL: compatible with the screen
BOOL DeleteDC(HDC hdc);
// Hands back the object it replaces; put that one back before deleting either the DC or the new
// object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // regions: the clip, result is a region type
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HGDIOBJ GetStockObject(int index);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
int GetDeviceCaps(HDC hdc, int index);
// The result is the level to hand to RestoreDC, which brings back everything set since.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
// Sets the origin outright. To move it relative to where it is, add the current origin first, as
// DrawStateA does.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);

// ---- Objects -------------------------------------------------------------

BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
inline int GetObject(HGDIOBJ object, int size, LPVOID buffer) { return GetObjectA(object, size, buffer); }
DWORD GetObjectType(HGDIOBJ object);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Rows of `bitmap` as a 32-bpp DIB; with null bits, fills in its header.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size);

// ---- Drawing -------------------------------------------------------------

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sx, int sy, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL LineTo(HDC hdc, int x, int y);  // leaves out the end point
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);

// ---- Regions -------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const RGNDATA* data);
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);
// With null data it returns the size needed, so callers ask once for the size and again for the
// content.
DWORD GetRegionData(HRGN region, DWORD count, RGNDATA* data);
int SelectClipRgn(HDC hdc, HRGN region);
int GetClipBox(HDC hdc, RECT* box);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);

// ---- Icons and cursors (kept with the graphics: they are pairs of bitmaps)

HICON CreateIconIndirect(const ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// A cx or cy of 0 or less means the icon's own size, step is ignored, and a flicker brush fills
// the area before the icon is drawn.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
BOOL DrawStateA(HDC hdc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags);

// ---- The drawing helpers that the platform keeps with its windows --------

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format);

// System colours (a fixed classic scheme; WM_SYSCOLORCHANGE follows a change).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
// An alias shares its index with the name it stands for, so changing one with SetSysColors changes
// the other too.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
DWORD GetSysColor(int index);
// The brush belongs to the system; callers do not delete it.
HBRUSH GetSysColorBrush(int index);
// Changes colours of the scheme, elements[i] to colors[i].
BOOL SetSysColors(int count, const int* elements, const COLORREF* colors);
