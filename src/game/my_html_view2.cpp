/*
 * Strips the game page of its border and scroll bars in two stages: the host flags cover what the
 * browser control draws, and OnDocumentComplete then changes the loaded document's body. The
 * second stage works on the live document, so it runs again for each document that completes.
 * Background erasing goes to the shared EraseNothing handler.
 */
#include "game/my_html_view2.h"

#include "browser/page_views.h"
#include "framework/afx_crackers.h"
#include "platform/kernel/kernel.h"

const CRuntimeClass CMyHtmlView2::classCMyHtmlView2{"CMyHtmlView2", &CHtmlView::classCHtmlView};

const MessageMap& CMyHtmlView2::ThisMessageMap() {
  static const MessageMap map{&CHtmlView::ThisMessageMap(), {message_map::EraseBkgnd(&CMyHtmlView2::OnEraseBkgnd)}};
  return map;
}

const EventSinkMap& CMyHtmlView2::ThisEventSinkMap() {
  static const EventSinkMap map{&CHtmlView::ThisEventSinkMap(), {}};
  return map;
}

BOOL CMyHtmlView2::OnEraseBkgnd(CDC* dc) { return EraseNothing(dc); }

HRESULT CMyHtmlView2::OnGetHostInfo(DOCHOSTUIINFO* info) {
  // The flags are added with OR, so those already set in info stay.
  info->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  return S_OK;
}

void CMyHtmlView2::OnNavigateComplete2(LPCSTR) { m_pBrowserApp->put_Silent(VARIANT_TRUE); }

void CMyHtmlView2::OnDocumentComplete(LPCSTR) {
  ::OutputDebugStringA("OnDocumentComplete");
  IDispatch* dispatch = GetHtmlDocument();
  if (!dispatch) return;
  IHTMLDocument2* document = nullptr;
  dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  // The document interface from QueryInterface holds its own reference, so this one can go before
  // the null check.
  dispatch->Release();
  if (!document) return;

  IHTMLElement* body = nullptr;
  if (SUCCEEDED(document->get_body(&body)) && body) {
    IHTMLBodyElement* bodyElement = nullptr;
    // A body without this interface misses only the scroll attribute; the style below is still
    // applied.
    if (SUCCEEDED(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&bodyElement))) &&
        bodyElement) {
      bodyElement->put_scroll(OLESTR("no"));
      bodyElement->Release();
    }
    IHTMLStyle* style = nullptr;
    body->get_style(&style);
    if (style) {
      style->put_overflow(OLESTR("hidden"));
      style->put_border(OLESTR("none"));
      style->Release();
    }
    body->Release();
  }
  document->Release();
}
