// The control's event interface (DWebBrowserEvents2) as the control calls it:
// IDispatch::Invoke with each event's arguments in its declared layout,
// last argument first. Decoded into ControlEvents.
#pragma once

#include "browser/engine/browser_control/control_events.h"
#include "common/com_object.h"

namespace browser::control {

class BrowserEventsSink final : public ComObject<IDispatch> {
 public:
  explicit BrowserEventsSink(ControlEvents* events) : events_(events) {}
  // The engine is going: later events go nowhere.
  void Forget() { events_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

 private:
  ~BrowserEventsSink() override = default;
  void Dispatch(DISPID dispid, const DISPPARAMS& params);

  ControlEvents* events_;
};

}  // namespace browser::control
