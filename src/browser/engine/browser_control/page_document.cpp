/*
 * Reads and changes the control's current document through MSHTML's COM interfaces, asking for
 * each interface anew on every call. The body functions share one lookup that yields null when
 * there is no HTML body, and each turns that null into None or false. Writing a page bypasses that
 * lookup and feeds the document a memory stream instead.
 */
#include "browser/engine/browser_control/page_document.h"

#include <mshtml.h>
#include <wrl/client.h>

#include <algorithm>

#include "win32/bstr.h"

namespace browser::control {
namespace {

using Microsoft::WRL::ComPtr;

using win32::Bstr;

ComPtr<IHTMLElement> BodyElement(IDispatch* document) {
  ComPtr<IHTMLDocument2> html;
  ComPtr<IHTMLElement> body;
  if (document && SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(html.GetAddressOf()))))
    html->get_body(body.GetAddressOf());
  return body;
}

}  // namespace

DocumentKind KindOf(IDispatch* document) {
  if (!document) return DocumentKind::None;
  // The result of QueryInterface is not checked because the pointer stays null on failure, which
  // is what the next line tests.
  ComPtr<IHTMLDocument2> html;
  document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(html.GetAddressOf()));
  return html ? DocumentKind::Html : DocumentKind::Other;
}

BodyKind BodyOf(IDispatch* document) {
  ComPtr<IHTMLElement> body = BodyElement(document);
  if (!body) return BodyKind::None;
  // For a page of frames MSHTML returns the frameset element as the body, and that element lacks
  // IHTMLBodyElement.
  ComPtr<IHTMLBodyElement> isBody;
  body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(isBody.GetAddressOf()));
  return isBody ? BodyKind::Body : BodyKind::Frameset;
}

bool SetBodyAttribute(IDispatch* document, const std::string& name, const std::string& value) {
  ComPtr<IHTMLElement> body = BodyElement(document);
  ComPtr<IHTMLBodyElement> isBody;
  if (!body || name != "scroll" ||
      FAILED(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(isBody.GetAddressOf()))))
    return false;
  Bstr text(value);
  return SUCCEEDED(isBody->put_scroll(text.get()));
}

bool SetBodyStyle(IDispatch* document, const std::string& property, const std::string& value) {
  ComPtr<IHTMLElement> body = BodyElement(document);
  ComPtr<IHTMLStyle> style;
  if (!body || FAILED(body->get_style(style.GetAddressOf())) || !style) return false;
  Bstr text(value);
  if (property == "overflow") return SUCCEEDED(style->put_overflow(text.get()));
  if (property == "border") return SUCCEEDED(style->put_border(text.get()));
  return false;
}

// MSHTML reads a stream's encoding from its byte-order mark.
bool WriteHtml(IDispatch* document, const std::string& html) {
  ComPtr<IPersistStreamInit> persist;
  if (!document || FAILED(document->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persist.GetAddressOf()))))
    return false;
  static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  // sizeof counts the literal's terminating zero, hence the - 1: the mark takes 3 bytes, so 10
  // bytes of html need 13.
  std::size_t size = sizeof kByteOrderMark - 1 + html.size();
  // CreateStreamOnHGlobal needs a movable block, which has to be locked to get an address to write
  // to.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  auto* bytes = static_cast<char*>(::GlobalLock(memory));
  std::copy(kByteOrderMark, kByteOrderMark + sizeof kByteOrderMark - 1, bytes);
  std::copy(html.begin(), html.end(), bytes + sizeof kByteOrderMark - 1);
  ::GlobalUnlock(memory);
  ComPtr<IStream> stream;
  // TRUE makes the stream own the block and free it on its last release, so it is freed by hand
  // only when no stream was made.
  if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, stream.GetAddressOf()))) {
    ::GlobalFree(memory);
    return false;
  }
  return SUCCEEDED(persist->InitNew()) && SUCCEEDED(persist->Load(stream.Get()));
}

}  // namespace browser::control
