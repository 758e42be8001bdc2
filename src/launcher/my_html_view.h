// The login page view: shows the operator's login page and hands a picked
// game server's URL over to the launcher.
#pragma once

#include "browser/html_view.h"
#include "launcher/game_window_opener.h"

class CMyHtmlView : public CHtmlView {
 public:
  CMyHtmlView();
  ~CMyHtmlView() override;

  static const CRuntimeClass classCMyHtmlView;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCMyHtmlView; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }
  static const EventSinkMap& ThisEventSinkMap();
  const EventSinkMap* GetEventSinkMap() const override { return &ThisEventSinkMap(); }

  BOOL PreTranslateMessage(MSG* msg) override;
  void OnNavigateComplete2(LPCSTR url) override;
  void OnStatusTextChange(LPCSTR text) override;

  CGameWindowOpener* m_pLauncher;
  CString m_strStatusText;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnNewWindow3(IDispatch** ppDisp, BOOL* Cancel, DWORD dwFlags, LPCSTR bstrUrlContext, LPCSTR bstrUrl);
};
