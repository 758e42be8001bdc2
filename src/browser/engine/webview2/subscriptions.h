// The event handlers an engine registered with WebView2, each removed with
// the subscriptions (or by Clear): no handler outlives what it reaches.
#pragma once

#include <wrl/client.h>

#include <functional>
#include <utility>
#include <vector>

#include "browser/engine/webview2/com_handler.h"

namespace browser::webview2 {

class Subscriptions {
 public:
  Subscriptions() = default;
  ~Subscriptions() { Clear(); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  // Registers a handler of `Handler` (IID `kIid`) calling `invoke` through
  // `object`'s add_ method, removed through its remove_ method.
  template <class Handler, const IID& kIid, class Object, class Base, class Invoke>
  void On(Object* object, HRESULT (Base::*add)(Handler*, EventRegistrationToken*),
          HRESULT (Base::*remove)(EventRegistrationToken), Invoke invoke) {
    Base* source = object;
    EventRegistrationToken token{};
    if (FAILED((source->*add)(MakeHandler<Handler, kIid>(std::move(invoke)).Get(), &token))) return;
    Microsoft::WRL::ComPtr<Base> held(source);
    removals_.push_back([held, remove, token] { (held.Get()->*remove)(token); });
  }

  void Clear() {
    std::vector<std::function<void()>> removals = std::move(removals_);
    removals_.clear();
    for (auto& remove : removals) remove();
  }

 private:
  std::vector<std::function<void()>> removals_;
};

}  // namespace browser::webview2
