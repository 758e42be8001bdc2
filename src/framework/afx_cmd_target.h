// The roots of the framework's classes: run-time class information and the
// command target with its message table.
#pragma once

#include <cstring>

#include "framework/afx_message_map.h"

struct CRuntimeClass {
  const char* className;
  const CRuntimeClass* base;
  bool IsDerivedFrom(const CRuntimeClass* other) const {
    for (const CRuntimeClass* c = this; c; c = c->base)
      if (c == other || std::strcmp(c->className, other->className) == 0) return true;
    return false;
  }
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  bool IsKindOf(const CRuntimeClass* rc) const { return GetRuntimeClass()->IsDerivedFrom(rc); }
};

class CCmdTarget : public CObject {
 public:
  static const MessageMap& ThisMessageMap();
  virtual const MessageMap* GetMessageMap() const { return &ThisMessageMap(); }

  // Routes a command (WM_COMMAND with an id and code) through the tables.
  virtual BOOL OnCmdMsg(UINT id, WORD code, WPARAM wParam, LPARAM lParam);
};
