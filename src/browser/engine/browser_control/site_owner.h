// What the control's site asks of the engine that owns it, as MSHTML sets up
// a document or would show a message box.
#pragma once

#include "win32/windows_api.h"

namespace browser::control {

class SiteOwner {
 public:
  // DOCHOSTUIFLAG bits for a document being set up.
  virtual DWORD HostFlags() = 0;
  // A message box MSHTML would show (`type`: its MB_ flags): true, with the
  // button in `result`, when it is answered without being shown.
  virtual bool AnswerMessage(UINT type, LRESULT& result) = 0;

 protected:
  ~SiteOwner() = default;
};

}  // namespace browser::control
