// What the system's code sees of the embedded browser: the browser object,
// the document interfaces it reaches through GetHtmlDocument, and the host
// information record. Values keep the platform's numbers.
//
// Strings: the document setters take wide (UTF-16) strings, as on the
// platform; the browser object's own calls take and give narrow UTF-8 ones.
#pragma once

#include "platform/com/com.h"
#include "framework/afx_string.h"

inline constexpr DISPID DISPID_STATUSTEXTCHANGE = 102;
inline constexpr DISPID DISPID_BEFORENAVIGATE2 = 250;
inline constexpr DISPID DISPID_NEWWINDOW2 = 251;
inline constexpr DISPID DISPID_NAVIGATECOMPLETE2 = 252;
inline constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;
inline constexpr DISPID DISPID_NEWWINDOW3 = 273;

// The browser object's own declarations, not the platform's: their namespace
// keeps them apart from the platform's headers that declare the same names,
// while the system's code names them as it always has.
inline namespace browser_interfaces {

// NewWindow3's flags.
inline constexpr DWORD NWMF_UNLOADING = 0x1;
inline constexpr DWORD NWMF_USERINITED = 0x2;
inline constexpr DWORD NWMF_FIRST = 0x4;

inline constexpr DWORD DOCHOSTUIFLAG_DIALOG = 0x1;
inline constexpr DWORD DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x2;
inline constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;
inline constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x8;

struct DOCHOSTUIINFO {
  ULONG_PTR cbSize = sizeof(DOCHOSTUIINFO);
  DWORD dwFlags = 0;
  DWORD dwDoubleClick = 0;
  OLECHAR* pchHostCss = nullptr;
  OLECHAR* pchHostNS = nullptr;
};

inline constexpr IID IID_IWebBrowser2{0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
inline constexpr IID IID_IHTMLDocument2{0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLElement{0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLBodyElement{0x3050F1D8, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLStyle{0x3050F25E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

struct IHTMLStyle : IDispatch {
  virtual HRESULT put_overflow(LPCWSTR value) = 0;
  virtual HRESULT put_border(LPCWSTR value) = 0;

 protected:
  ~IHTMLStyle() = default;
};

struct IHTMLElement : IDispatch {
  virtual HRESULT get_style(IHTMLStyle** style) = 0;

 protected:
  ~IHTMLElement() = default;
};

struct IHTMLBodyElement : IDispatch {
  virtual HRESULT put_scroll(LPCWSTR value) = 0;

 protected:
  ~IHTMLBodyElement() = default;
};

struct IHTMLDocument2 : IDispatch {
  // S_OK with a null element when the document has no body.
  virtual HRESULT get_body(IHTMLElement** body) = 0;

 protected:
  ~IHTMLDocument2() = default;
};

struct IWebBrowser2 : IDispatch {
  // Flags, target frame, headers and post data are not carried over.
  virtual HRESULT Navigate2(LPCSTR url) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT put_Silent(VARIANT_BOOL silent) = 0;
  virtual HRESULT get_Silent(VARIANT_BOOL* silent) = 0;
  virtual HRESULT get_Busy(VARIANT_BOOL* busy) = 0;
  virtual HRESULT get_LocationURL(CString* url) = 0;
  // The top-level document, counted; S_FALSE and null when there is none.
  virtual HRESULT get_Document(IDispatch** document) = 0;

 protected:
  ~IWebBrowser2() = default;
};

}  // namespace browser_interfaces

// The id of the browser pane inside a view (the framework's AFX_IDW_PANE_FIRST).
namespace browser {
inline constexpr UINT kPaneId = 0xE900;
}
