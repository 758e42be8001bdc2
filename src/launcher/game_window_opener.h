// What the login view needs of the launcher that owns it: a game window for
// the server the player picked. The view sees no more of its launcher.
#pragma once

#include "framework/afx_string.h"

class CGameWindowOpener {
 public:
  // Opens the game window on `url` and hides the launcher.
  virtual void OpenGameWindow(CString url) = 0;

 protected:
  ~CGameWindowOpener() = default;
};
