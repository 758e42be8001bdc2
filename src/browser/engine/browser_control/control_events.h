// What the control's events say, decoded from their dispatch arguments: the
// engine's rules are written against these, and tested by firing the events
// as the control does.
#pragma once

#include <string>

#include "win32/windows_api.h"

namespace browser::control {

// `window` is the event's browser object: the control's top page or one of
// its frames. A `cancel` comes in as the control set it and goes back to the
// control as it is left.
class ControlEvents {
 public:
  virtual void BeforeNavigate(IDispatch* window, const std::string& url, bool& cancel) = 0;
  virtual void NavigateComplete(IDispatch* window, const std::string& url) = 0;
  virtual void DocumentComplete(IDispatch* window, const std::string& url) = 0;
  virtual void StatusTextChange(const std::string& text) = 0;
  // `context` is the address of the page that asks; `flags` are NWMF bits.
  virtual void NewWindow(const std::string& url, const std::string& context, DWORD flags, bool& cancel) = 0;
  // `status` is an HTTP status (below 1000) or the failure's HRESULT.
  virtual void NavigateError(IDispatch* window, const std::string& url, LONG status, bool& cancel) = 0;
  virtual void FileDownload(bool activeDocument, bool& cancel) = 0;
  virtual void WindowClosing(bool childWindow, bool& cancel) = 0;

 protected:
  ~ControlEvents() = default;
};

}  // namespace browser::control
