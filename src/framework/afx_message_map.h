// Message tables: each class lists the messages and commands it handles and
// chains to its base class's table, searched derived class first.
#pragma once

#include <functional>
#include <vector>

#include "platform/user/user.h"

class CCmdTarget;
class CWnd;
class CDC;
struct CPoint;

struct MessageEntry {
  enum class Kind { Message, Command, ReflectedCommand, ReflectedCtlColor };
  Kind kind = Kind::Message;
  UINT message = 0;  // Message
  UINT firstId = 0;  // Command: control or command ids
  UINT lastId = 0;
  WORD code = 0;     // Command and ReflectedCommand: notification code
  // Returns true when handled; `result` is the message's result.
  std::function<bool(CCmdTarget& target, WPARAM wParam, LPARAM lParam, LRESULT& result)> handler;
};

struct MessageMap {
  const MessageMap* base = nullptr;
  std::vector<MessageEntry> entries;
};

namespace message_map {

template <class T>
T& As(CCmdTarget& target) {
  return static_cast<T&>(target);
}

// A message with the raw parameters: LRESULT Handler(WPARAM, LPARAM).
template <class T>
MessageEntry Message(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {MessageEntry::Kind::Message, message, 0, 0, 0, [fn](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
            r = (As<T>(t).*fn)(w, l);
            return true;
          }};
}

// Any handler with its own cracking: bool Crack(T&, WPARAM, LPARAM, LRESULT&).
template <class T, class Fn>
MessageEntry Cracked(UINT message, Fn crack) {
  return {MessageEntry::Kind::Message, message, 0, 0, 0, [crack](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
            return crack(As<T>(t), w, l, r);
          }};
}

// BN_CLICKED of a control, or a menu command: void Handler().
template <class T>
MessageEntry Command(UINT id, void (T::*fn)(), WORD code = 0) {
  return {MessageEntry::Kind::Command, 0, id, id, code, [fn](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
            (As<T>(t).*fn)();
            r = 0;
            return true;
          }};
}

template <class T>
MessageEntry CommandRange(UINT first, UINT last, void (T::*fn)(), WORD code = 0) {
  return {MessageEntry::Kind::Command, 0, first, last, code, [fn](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
            (As<T>(t).*fn)();
            r = 0;
            return true;
          }};
}

// A control's own notification reflected back to it; a FALSE result lets the
// parent handle the notification too.
template <class T>
MessageEntry ReflectedCommand(WORD code, BOOL (T::*fn)()) {
  return {MessageEntry::Kind::ReflectedCommand, 0, 0, 0, code, [fn](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
            r = (As<T>(t).*fn)();
            return true;
          }};
}

// WM_CTLCOLOR reflected back to the control: HBRUSH Handler(CDC*, UINT).
template <class T>
MessageEntry ReflectedCtlColor(HBRUSH (T::*fn)(CDC*, UINT)) {
  return {MessageEntry::Kind::ReflectedCtlColor, 0, 0, 0, 0, [fn](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
            r = reinterpret_cast<LRESULT>((As<T>(t).*fn)(reinterpret_cast<CDC*>(w), static_cast<UINT>(l)));
            return r != 0;
          }};
}

}  // namespace message_map
