// The framework's browser view: a view window whose only child, the pane
// (id 0xE900), holds the engine's browser and is kept at the view's client
// size. The engine's events reach the overridable hooks through the event
// sink tables, for the top page and every frame alike.
#pragma once

#include <memory>

#include "browser/event_sink.h"
#include "browser/web_browser_interfaces.h"
#include "framework/afx_wnd.h"

namespace browser {
class Engine;
}

class CHtmlView : public CWnd {
 public:
  CHtmlView();
  // Releases the browser, then destroys the window if it is still there.
  ~CHtmlView() override;

  static const CRuntimeClass classCHtmlView;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCHtmlView; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }
  static const EventSinkMap& ThisEventSinkMap();
  virtual const EventSinkMap* GetEventSinkMap() const { return &ThisEventSinkMap(); }

  // A null class name takes the framework's view class. The context is not used.
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  // Returns at once; the events follow from the message loop. Only the URL
  // is carried over.
  void Navigate2(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                 LPVOID postData = nullptr, DWORD postLength = 0);
  void Stop();
  void Refresh();
  // Every page drawn at `factor` times its size (the view's pixels per page
  // pixel), as a browser zooms; before the first page too.
  void SetPageZoom(double factor);
  CString GetLocationURL() const;
  BOOL GetBusy() const;
  // The top-level document, counted (the caller releases it), or nullptr.
  IDispatch* GetHtmlDocument() const;

  BOOL PreTranslateMessage(MSG* msg) override;

  // Hooks, called from the browser's events.
  virtual void OnNavigateComplete2(LPCSTR url);
  virtual void OnDocumentComplete(LPCSTR url);
  virtual void OnStatusTextChange(LPCSTR text);
  virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* info);
  // The framework lets the new window go on.
  virtual void OnNewWindow2(IDispatch** ppDisp, BOOL* Cancel);
  // Whether a page in this view may hold the pointer (a game that turns with
  // the mouse), on the player's click; the framework's view may not.
  virtual BOOL AllowsPointerLock() const;

  IWebBrowser2* m_pBrowserApp = nullptr;

  // The engine behind the view (for tests and engine-specific callers).
  browser::Engine* GetEngine() const;
  HWND GetPaneHwnd() const { return m_hwndBrowser; }

 protected:
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);

  HWND m_hwndBrowser = nullptr;

 private:
  class Events;
  // Runs the most derived sink entry for the event; false when none took it.
  bool FireEvent(DISPID dispid, const std::vector<EventParam>& params);

  std::unique_ptr<Events> events_;
  bool deleting_ = false;
};
