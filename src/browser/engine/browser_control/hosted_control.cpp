#include "browser/engine/browser_control/hosted_control.h"

#include <cstdio>

#include "browser/engine/browser_control/platform_ids.h"
#include "log/player_log.h"
#include "win32/text_encoding.h"

namespace browser::control {
namespace {

using Microsoft::WRL::ComPtr;

void SayCannot(const char* step, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  SayToPlayerLog(std::string("the browser control cannot be set up: ") + step + " failed (" + code + ")");
}

// A VARIANT holding a BSTR, for the length of a call.
class TextVariant {
 public:
  explicit TextVariant(const std::string& utf8) {
    ::VariantInit(&value_);
    value_.vt = VT_BSTR;
    value_.bstrVal = ::SysAllocString(win32::Utf16(utf8).c_str());
  }
  ~TextVariant() { ::VariantClear(&value_); }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

}  // namespace

std::unique_ptr<Control> HostedControl::Create(HWND pane, ControlEvents& events, SiteOwner& owner) {
  std::unique_ptr<HostedControl> control(new HostedControl);
  HRESULT result = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(control->object_.GetAddressOf()));
  if (FAILED(result)) {
    SayCannot("creating it", result);
    return nullptr;
  }
  control->site_.Attach(new ControlSite(pane, &owner));
  control->object_->SetClientSite(control->site_.Get());
  ::OleSetContainedObject(control->object_.Get(), TRUE);
  RECT client{};
  ::GetClientRect(pane, &client);
  result = control->object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, control->site_.Get(), 0, pane, &client);
  if (FAILED(result)) {
    SayCannot("placing it in its view", result);
    return nullptr;
  }
  control->object_.As(&control->browser_);
  control->object_.As(&control->identity_);
  if (!control->browser_) {
    SayCannot("reaching its browser", E_NOINTERFACE);
    return nullptr;
  }
  // Files dropped on a page would be opened in it; the launcher's pages are
  // the operator's.
  control->browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  control->browser_->put_RegisterAsBrowser(VARIANT_FALSE);

  ComPtr<IConnectionPointContainer> points;
  control->browser_.As(&points);
  if (points) points->FindConnectionPoint(DIID_DWebBrowserEvents2, control->events_.GetAddressOf());
  control->sink_.Attach(new BrowserEventsSink(&events));
  result = control->events_ ? control->events_->Advise(control->sink_.Get(), &control->cookie_) : E_NOINTERFACE;
  if (FAILED(result)) {
    SayCannot("hearing its events", result);
    return nullptr;
  }
  return control;
}

// Heard no more, out of place, closed, and without its site; each half lets
// go of the other.
HostedControl::~HostedControl() {
  if (sink_) sink_->Forget();
  if (site_) site_->Forget();
  if (events_ && cookie_) events_->Unadvise(cookie_);
  if (browser_) browser_->Stop();
  if (object_) {
    ComPtr<IOleInPlaceObject> inPlace;
    object_.As(&inPlace);
    if (inPlace) inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
}

void HostedControl::Navigate(const std::string& url) {
  TextVariant address(url);
  VARIANT none;
  ::VariantInit(&none);
  browser_->Navigate2(address.get(), &none, &none, &none, &none);
}

void HostedControl::Stop() { browser_->Stop(); }

void HostedControl::SetSilent(bool silent) { browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE); }

void HostedControl::Zoom(int percent) {
  VARIANT in;
  ::VariantInit(&in);
  in.vt = VT_I4;
  in.lVal = percent;
  // Fails, harmlessly, before the control has a document.
  browser_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr);
}

bool HostedControl::Busy() const {
  VARIANT_BOOL busy = VARIANT_FALSE;
  browser_->get_Busy(&busy);
  return busy != VARIANT_FALSE;
}

std::string HostedControl::LocationUrl() const {
  BSTR location = nullptr;
  if (FAILED(browser_->get_LocationURL(&location)) || !location) return {};
  std::string url = win32::Utf8(location);
  ::SysFreeString(location);
  return url;
}

IDispatch* HostedControl::Document() const {
  IDispatch* document = nullptr;
  if (FAILED(browser_->get_Document(&document))) return nullptr;
  return document;
}

bool HostedControl::IsTopWindow(IDispatch* window) const {
  if (!window) return false;
  ComPtr<IUnknown> other;
  window->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(other.GetAddressOf()));
  return other && other.Get() == identity_.Get();
}

void HostedControl::Place(const RECT& rect) {
  ComPtr<IOleInPlaceObject> inPlace;
  object_.As(&inPlace);
  if (inPlace) inPlace->SetObjectRects(&rect, &rect);
}

// Asked once, when a page first fails: an HTML document made and let go.
bool HostedControl::ShowsPages() const {
  static const bool shows = [] {
    ComPtr<IUnknown> document;
    return SUCCEEDED(::CoCreateInstance(kClsidHtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(document.GetAddressOf())));
  }();
  return shows;
}

bool HostedControl::TranslateKey(MSG* msg) {
  ComPtr<IOleInPlaceActiveObject> active;
  browser_.As(&active);
  return active && active->TranslateAccelerator(msg) == S_OK;
}

}  // namespace browser::control
