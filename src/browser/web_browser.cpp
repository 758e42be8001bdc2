/*
 * Puts a small set of COM objects (browser, document, body, style) over one engine, so that
 * callers holding interface pointers can drive it. Calls on the browser object go straight to the
 * engine, while get_Document, get_body and get_style each make a new object for the caller to
 * release. Each of those holds a counted reference on the browser, the engine's only owner, so
 * their plain engine pointers stay valid until they are released themselves. They act on the
 * engine's page at the time of the call, not on a saved copy.
 */
#include "browser/web_browser.h"

#include <string>

#include "common/com_object.h"
#include "platform/kernel/kernel.h"

namespace browser {
namespace {

// A length of -1 makes the first call count the terminating null as well, so n is 1 for empty text
// and 0 on failure; both give an empty string, as does a null pointer.
std::string Narrow(LPCWSTR wide) {
  if (!wide) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string text(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  // The second call wrote the null into the last byte. Dropping it makes the size that of the
  // text: "auto" gives n = 5 and a string of 4.
  text.resize(static_cast<std::size_t>(n - 1));
  return text;
}

// Everything reached from a document keeps the browser, and so the engine.
class Style final : public ComObject<IHTMLStyle> {
 public:
  explicit Style(IWebBrowser2* browser, Engine* engine) : browser_(browser), engine_(engine) { browser_->AddRef(); }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    bool ours = iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLStyle;
    return Offer(out, ours ? static_cast<IHTMLStyle*>(this) : nullptr);
  }
  HRESULT put_overflow(LPCWSTR value) override { return engine_->SetBodyStyle("overflow", Narrow(value)) ? S_OK : E_FAIL; }
  HRESULT put_border(LPCWSTR value) override { return engine_->SetBodyStyle("border", Narrow(value)) ? S_OK : E_FAIL; }

 private:
  // This may be the browser's last reference and so destroy the engine too; engine_ must not be
  // used after it.
  ~Style() override { browser_->Release(); }
  IWebBrowser2* browser_;
  Engine* engine_;
};

// The body: a frameset in its place answers as an element, not as a body.
class BodyElement final : public ComObject<IHTMLElement, IHTMLBodyElement> {
 public:
  BodyElement(IWebBrowser2* browser, Engine* engine, bool isBody)
      : browser_(browser), engine_(engine), isBody_(isBody) {
    browser_->AddRef();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // With two interface bases there are two IUnknown parts. Answering always through IHTMLElement
    // keeps the object's COM identity the same for every caller.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IHTMLElement)
      return Offer(out, static_cast<IHTMLElement*>(this));
    return Offer(out, iid == IID_IHTMLBodyElement && isBody_ ? static_cast<IHTMLBodyElement*>(this) : nullptr);
  }
  // The new object starts with a count of one, and that reference passes to the caller.
  HRESULT get_style(IHTMLStyle** style) override {
    if (!style) return E_POINTER;
    *style = new Style(browser_, engine_);
    return S_OK;
  }
  HRESULT put_scroll(LPCWSTR value) override { return engine_->SetBodyAttribute("scroll", Narrow(value)) ? S_OK : E_FAIL; }

 private:
  ~BodyElement() override { browser_->Release(); }
  IWebBrowser2* browser_;
  Engine* engine_;
  bool isBody_;
};

// The top-level document as it is when asked: one that is not HTML answers
// only as a dispatch object.
class Document final : public ComObject<IHTMLDocument2> {
 public:
  Document(IWebBrowser2* browser, Engine* engine, bool html) : browser_(browser), engine_(engine), html_(html) {
    browser_->AddRef();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    bool ours = iid == IID_IUnknown || iid == IID_IDispatch || (iid == IID_IHTMLDocument2 && html_);
    return Offer(out, ours ? static_cast<IHTMLDocument2*>(this) : nullptr);
  }
  HRESULT get_body(IHTMLElement** body) override {
    if (!body) return E_POINTER;
    *body = nullptr;
    // A document object can outlive its page, so the engine is asked again instead of trusting
    // html_: after a move to a page that is not HTML there is no body.
    BodyKind kind = engine_->TopDocument() == DocumentKind::Html ? engine_->TopBody() : BodyKind::None;
    if (kind != BodyKind::None) *body = new BodyElement(browser_, engine_, kind == BodyKind::Body);
    return S_OK;
  }

 private:
  ~Document() override { browser_->Release(); }
  IWebBrowser2* browser_;
  Engine* engine_;
  bool html_;
};

class WebBrowser final : public ComObject<IWebBrowser2> {
 public:
  explicit WebBrowser(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    bool ours = iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWebBrowser2;
    return Offer(out, ours ? static_cast<IWebBrowser2*>(this) : nullptr);
  }

  HRESULT Navigate2(LPCSTR url) override {
    // A null address becomes an empty one, so the engine is not handed a null pointer.
    engine_->Navigate(url ? url : "");
    return S_OK;
  }
  HRESULT Stop() override {
    engine_->Stop();
    return S_OK;
  }
  HRESULT Refresh() override {
    engine_->Reload();
    return S_OK;
  }
  HRESULT put_Silent(VARIANT_BOOL silent) override {
    engine_->SetSilent(silent != VARIANT_FALSE);
    return S_OK;
  }
  HRESULT get_Silent(VARIANT_BOOL* silent) override {
    if (!silent) return E_POINTER;
    *silent = engine_->Silent() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_Busy(VARIANT_BOOL* busy) override {
    if (!busy) return E_POINTER;
    *busy = engine_->Busy() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_LocationURL(CString* url) override {
    if (!url) return E_POINTER;
    *url = CString(engine_->LocationUrl());
    return S_OK;
  }
  HRESULT get_Document(IDispatch** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    DocumentKind kind = engine_->TopDocument();
    // S_FALSE still passes a SUCCEEDED test, so callers have to check the pointer as well.
    if (kind == DocumentKind::None) return S_FALSE;
    *document = new Document(this, engine_.get(), kind == DocumentKind::Html);
    return S_OK;
  }

  Engine* engine() const { return engine_.get(); }

 private:
  ~WebBrowser() override = default;
  std::unique_ptr<Engine> engine_;
};

}  // namespace

IWebBrowser2* NewWebBrowser(std::unique_ptr<Engine> engine) { return new WebBrowser(std::move(engine)); }

// The cast gives nullptr for a null pointer or another implementation of the interface. The engine
// is not counted: the pointer lasts only as long as the browser is referenced.
Engine* EngineOf(IWebBrowser2* browser) {
  auto* ours = dynamic_cast<WebBrowser*>(browser);
  return ours ? ours->engine() : nullptr;
}

}  // namespace browser
