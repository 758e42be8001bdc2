/*
 * Watches the login page for a server URL and passes it to m_pLauncher. A URL can arrive in two
 * ways: as a completed navigation in this view, or as a request for a new window, where the last
 * status text supplies the address. Both ways stop the browser before the hand-over.
 */
#include "launcher/my_html_view.h"

#include "browser/page_views.h"
#include "browser/web_address.h"
#include "framework/afx_crackers.h"
#include "shared/ids.h"

namespace {
// A marker counts only after the string's first character.
bool HoldsAfterStart(const CString& text, LPCSTR marker) { return text.Find(marker) > 0; }

// Only a web address is handed over: a marker in a local file's or a data:
// URL leaves the request to go on as any other.
bool IsWebAddress(const CString& url) { return browser::IsWebAddress(url.GetString()); }
}  // namespace

const CRuntimeClass CMyHtmlView::classCMyHtmlView{"CMyHtmlView", &CHtmlView::classCHtmlView};

CMyHtmlView::CMyHtmlView() : m_pLauncher(nullptr) {}

CMyHtmlView::~CMyHtmlView() = default;

const MessageMap& CMyHtmlView::ThisMessageMap() {
  static const MessageMap map{&CHtmlView::ThisMessageMap(), {message_map::EraseBkgnd(&CMyHtmlView::OnEraseBkgnd)}};
  return map;
}

const EventSinkMap& CMyHtmlView::ThisEventSinkMap() {
  static const EventSinkMap map{&CHtmlView::ThisEventSinkMap(),
                                {event_sink::On(DISPID_NEWWINDOW3, AFX_IDW_PANE_FIRST, &CMyHtmlView::OnNewWindow3)}};
  return map;
}

BOOL CMyHtmlView::OnEraseBkgnd(CDC* dc) { return EraseNothing(dc); }

BOOL CMyHtmlView::PreTranslateMessage(MSG* msg) {
  // TranslateMessage posts the character message for the key; the key message itself still goes to
  // the base class.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) ::TranslateMessage(msg);
  return CHtmlView::PreTranslateMessage(msg);
}

void CMyHtmlView::OnNavigateComplete2(LPCSTR url) {
  m_pBrowserApp->put_Silent(VARIANT_TRUE);
  CString strUrl(url);
  if (IsWebAddress(strUrl) && HoldsAfterStart(strUrl, "server_id")) {
    m_pBrowserApp->Stop();
    m_pLauncher->OpenGameWindow(strUrl);
    return;
  }
  // CreateLoginView leaves the view hidden, so an ordinary page makes it visible here.
  ShowWindow(SW_SHOWNORMAL);
  RECT rect;
  GetClientRect(&rect);
  InvalidateRect(&rect, TRUE);
}

void CMyHtmlView::OnStatusTextChange(LPCSTR text) {
  // Empty texts are skipped, so the last address shown is still there when OnNewWindow3 needs it.
  if (text && *text) m_strStatusText = text;
}

void CMyHtmlView::OnNewWindow3(IDispatch**, BOOL* Cancel, DWORD, LPCSTR, LPCSTR) {
  CString text = m_strStatusText;
  // The shorter marker makes this test wider than the one in OnNavigateComplete2: an address
  // ending in play?server=3 is handed over here but not there.
  if (IsWebAddress(text) && (HoldsAfterStart(text, "server_id") || HoldsAfterStart(text, "server"))) {
    *Cancel = TRUE;
    m_pBrowserApp->Stop();
    m_pLauncher->OpenGameWindow(m_strStatusText);
  }
}
