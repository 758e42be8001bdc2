// Event sink tables: like message tables, each class lists the browser
// events it handles (event id, control id, handler) and chains to its base
// class's table; the most derived entry for an event handles it.
#pragma once

#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "browser/web_browser_interfaces.h"
#include "framework/afx_cmd_target.h"

// One parameter of an event, in the order the event declares them.
using EventParam = std::variant<LPCSTR, DWORD, BOOL*, IDispatch**>;

struct EventSinkEntry {
  DISPID dispid = 0;
  UINT controlId = 0;
  // False when the parameters do not fit the handler.
  std::function<bool(CCmdTarget& target, const std::vector<EventParam>& params)> handler;
};

struct EventSinkMap {
  const EventSinkMap* base = nullptr;
  std::vector<EventSinkEntry> entries;
};

namespace event_sink {

template <class T, class... Args, std::size_t... I>
bool Call(T& target, void (T::*fn)(Args...), const std::vector<EventParam>& params, std::index_sequence<I...>) {
  if (!(std::holds_alternative<Args>(params[I]) && ...)) return false;
  (target.*fn)(std::get<Args>(params[I])...);
  return true;
}

// ON_EVENT: `fn` takes the event's parameters with their exact types.
template <class T, class... Args>
EventSinkEntry On(DISPID dispid, UINT controlId, void (T::*fn)(Args...)) {
  return {dispid, controlId, [fn](CCmdTarget& t, const std::vector<EventParam>& params) {
            if (params.size() != sizeof...(Args)) return false;
            return Call(static_cast<T&>(t), fn, params, std::index_sequence_for<Args...>{});
          }};
}

}  // namespace event_sink
