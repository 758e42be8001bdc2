// The game page view: the game page without border or scroll bars, and the
// browser's own dialog boxes off.
#pragma once

#include "browser/html_view.h"

class CMyHtmlView2 : public CHtmlView {
 public:
  CMyHtmlView2() = default;
  ~CMyHtmlView2() override = default;

  static const CRuntimeClass classCMyHtmlView2;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCMyHtmlView2; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }
  static const EventSinkMap& ThisEventSinkMap();
  const EventSinkMap* GetEventSinkMap() const override { return &ThisEventSinkMap(); }

  HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
  void OnNavigateComplete2(LPCSTR url) override;
  void OnDocumentComplete(LPCSTR url) override;
  // A game may hold the pointer while the player plays.
  BOOL AllowsPointerLock() const override { return TRUE; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
};
