/*
 * Hosts a browser engine in a child pane of a window and turns the engine's notices into events
 * for the view's sink tables. Create makes the window, the pane, the engine and the browser object
 * in that order; until the last exists, the calls that drive the page do nothing. A view can end
 * by deletion or by its window's destruction, and deleting_ keeps the two paths from deleting it
 * twice.
 */
#include "browser/html_view.h"

#include "browser/web_browser.h"
#include "framework/afx_crackers.h"
#include "platform/user/native_child.h"

const CRuntimeClass CHtmlView::classCHtmlView{"CHtmlView", &CWnd::classCWnd};

// The engine's events, raised through the view's sink tables.
class CHtmlView::Events final : public browser::EngineEvents {
 public:
  explicit Events(CHtmlView& view) : view_(view) {}

  void NavigationCommitted(const std::string& url, bool) override {
    view_.FireEvent(DISPID_NAVIGATECOMPLETE2, {EventParam(url.c_str())});
  }
  void DocumentComplete(const std::string& url, bool) override {
    view_.FireEvent(DISPID_DOCUMENTCOMPLETE, {EventParam(url.c_str())});
  }
  void StatusTextChanged(const std::string& text) override {
    view_.FireEvent(DISPID_STATUSTEXTCHANGE, {EventParam(text.c_str())});
  }
  // NewWindow2 first, then NewWindow3 unless the first cancelled it.
  bool NewWindowRequested(const std::string& url, const std::string& referrer, DWORD flags) override {
    IDispatch* window = nullptr;
    BOOL cancel = FALSE;
    // Taken as a local before the first event: a handler that deletes the view destroys this
    // object too, and then only locals may be read.
    std::weak_ptr<int> alive = alive_;
    view_.FireEvent(DISPID_NEWWINDOW2, {EventParam(&window), EventParam(&cancel)});
    if (!cancel && !alive.expired())
      view_.FireEvent(DISPID_NEWWINDOW3, {EventParam(&window), EventParam(&cancel), EventParam(flags),
                                          EventParam(referrer.c_str()), EventParam(url.c_str())});
    // A browser handed back for the new window is not used: it opens outside.
    if (window) window->Release();
    return cancel != FALSE;
  }
  DWORD HostFlags() override {
    DOCHOSTUIINFO info;
    return SUCCEEDED(view_.OnGetHostInfo(&info)) ? info.dwFlags : 0;
  }
  bool MayHoldPointer() override { return view_.AllowsPointerLock() != FALSE; }

 private:
  CHtmlView& view_;
  // Gone with the view, which a handler may delete.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

CHtmlView::CHtmlView() : events_(std::make_unique<Events>(*this)) {}

CHtmlView::~CHtmlView() {
  // Set before DestroyWindow below, whose PostNcDestroy would otherwise delete the view a second
  // time.
  deleting_ = true;
  if (m_pBrowserApp) {
    // The engine was given a bare pointer to events_, and the browser object may outlive the
    // Release below if someone else holds it, so the engine is disconnected while events_ still
    // exists.
    if (browser::Engine* engine = browser::EngineOf(m_pBrowserApp)) engine->Disconnect();
    // The host lets go of the widget before the engine can go with it.
    if (m_hwndBrowser) user::SetNativeChild(m_hwndBrowser, nullptr);
    m_pBrowserApp->Release();
    m_pBrowserApp = nullptr;
  }
  if (m_hWnd) DestroyWindow();
}

const MessageMap& CHtmlView::ThisMessageMap() {
  static const MessageMap map{&CWnd::ThisMessageMap(), {message_map::Size(&CHtmlView::OnSize)}};
  return map;
}

const EventSinkMap& CHtmlView::ThisEventSinkMap() {
  using browser::kPaneId;
  // The null base ends the chain. NewWindow3 has no entry here, so it goes unhandled unless a
  // derived class's table lists it.
  static const EventSinkMap map{
      nullptr,
      {event_sink::On(DISPID_STATUSTEXTCHANGE, kPaneId, &CHtmlView::OnStatusTextChange),
       event_sink::On(DISPID_NEWWINDOW2, kPaneId, &CHtmlView::OnNewWindow2),
       event_sink::On(DISPID_NAVIGATECOMPLETE2, kPaneId, &CHtmlView::OnNavigateComplete2),
       event_sink::On(DISPID_DOCUMENTCOMPLETE, kPaneId, &CHtmlView::OnDocumentComplete)}};
  return map;
}

BOOL CHtmlView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       void*) {
  if (m_hWnd) return FALSE;
  if (!CreateEx(0, className ? className : AfxViewClassName(), windowName, style, rect, parent, id)) return FALSE;
  RECT client;
  GetClientRect(&client);
  // For a child window the menu argument is its id, here the one the sink entries carry and
  // FireEvent looks up.
  m_hwndBrowser = ::CreateWindowExA(0, browser::PaneClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                    client.bottom, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(browser::kPaneId)), nullptr,
                                    nullptr);
  if (!m_hwndBrowser) return FALSE;
  std::unique_ptr<browser::Engine> engine = browser::CreateEngine(m_hwndBrowser, events_.get());
  if (!engine) return FALSE;
  // Comes before the move below, which empties engine. Widget may be null, as it is for WebView2,
  // whose window is already a child of the pane.
  user::SetNativeChild(m_hwndBrowser, engine->Widget());
  m_pBrowserApp = browser::NewWebBrowser(std::move(engine));
  return TRUE;
}

void CHtmlView::Navigate2(LPCSTR url, DWORD, LPCSTR, LPCSTR, LPVOID, DWORD) {
  if (m_pBrowserApp) m_pBrowserApp->Navigate2(url);
}

void CHtmlView::Stop() {
  if (m_pBrowserApp) m_pBrowserApp->Stop();
}

void CHtmlView::Refresh() {
  if (m_pBrowserApp) m_pBrowserApp->Refresh();
}

void CHtmlView::SetPageZoom(double factor) {
  if (browser::Engine* engine = GetEngine()) engine->SetZoom(factor);
}

CString CHtmlView::GetLocationURL() const {
  CString url;
  if (m_pBrowserApp) m_pBrowserApp->get_LocationURL(&url);
  return url;
}

BOOL CHtmlView::GetBusy() const {
  VARIANT_BOOL busy = VARIANT_FALSE;
  if (m_pBrowserApp) m_pBrowserApp->get_Busy(&busy);
  // VARIANT_TRUE is -1, so the value is compared, which gives a plain 1 or 0.
  return busy != VARIANT_FALSE;
}

IDispatch* CHtmlView::GetHtmlDocument() const {
  IDispatch* document = nullptr;
  if (m_pBrowserApp) m_pBrowserApp->get_Document(&document);
  return document;
}

browser::Engine* CHtmlView::GetEngine() const { return m_pBrowserApp ? browser::EngineOf(m_pBrowserApp) : nullptr; }

// The engine sees input for its windows first (the platform's control takes
// its keys this way); a widget placed by a host takes them itself.
BOOL CHtmlView::PreTranslateMessage(MSG* msg) {
  if (browser::Engine* engine = GetEngine(); engine && engine->PreTranslateInput(msg)) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

// These empty defaults still count as handlers, so FireEvent returns true for them.
void CHtmlView::OnNavigateComplete2(LPCSTR) {}
void CHtmlView::OnDocumentComplete(LPCSTR) {}
void CHtmlView::OnStatusTextChange(LPCSTR) {}
HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*) { return S_OK; }
void CHtmlView::OnNewWindow2(IDispatch**, BOOL*) {}
BOOL CHtmlView::AllowsPointerLock() const { return FALSE; }

void CHtmlView::OnSize(UINT, int cx, int cy) {
  // WM_SIZE can arrive before Create has made the pane.
  if (m_hwndBrowser)
    ::SetWindowPos(m_hwndBrowser, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A view goes with its window, unless its deletion is what destroys it.
void CHtmlView::PostNcDestroy() {
  // The pane, a child window, is destroyed before its parent finishes, so the handle is stale;
  // clearing it makes the destructor skip SetNativeChild.
  m_hwndBrowser = nullptr;
  if (!deleting_) delete this;
}

// Searches from the most derived table towards the base and stops at the first handler that
// accepts the parameters; an entry whose parameter types differ returns false and the search goes
// on. A handler may delete the view, so nothing of it is touched after a true answer.
bool CHtmlView::FireEvent(DISPID dispid, const std::vector<EventParam>& params) {
  UINT control = browser::kPaneId;
  for (const EventSinkMap* map = GetEventSinkMap(); map; map = map->base)
    for (const EventSinkEntry& e : map->entries)
      if (e.dispid == dispid && e.controlId == control && e.handler(*this, params)) return true;
  return false;
}
