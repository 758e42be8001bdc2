// What the engine asks of the hosted WebBrowser control (hosted_control.h),
// so that its rules are tested with a stand-in where no control renders.
#pragma once

#include <string>

#include "win32/windows_api.h"

namespace browser::control {

class Control {
 public:
  virtual ~Control() = default;

  virtual void Navigate(const std::string& url) = 0;
  virtual void Stop() = 0;
  virtual void SetSilent(bool silent) = 0;
  // The page shown drawn at `percent` of its size (the control's optical
  // zoom); nothing when there is no page yet.
  virtual void Zoom(int percent) = 0;
  virtual bool Busy() const = 0;
  virtual std::string LocationUrl() const = 0;
  // The top document, counted (the caller releases it), or null.
  virtual IDispatch* Document() const = 0;
  // Whether an event's browser object is the top page's, not a frame's.
  virtual bool IsTopWindow(IDispatch* window) const = 0;
  // The control covers `rect` of the pane.
  virtual void Place(const RECT& rect) = 0;
  // A key for the page (Tab between its fields...): true when the control
  // took it.
  virtual bool TranslateKey(MSG* msg) = 0;
  // Whether the platform has the HTML engine the control shows pages with
  // (a control without one still navigates, and fails).
  virtual bool ShowsPages() const = 0;
};

}  // namespace browser::control
