// The application object: runs the launcher window and ends with it.
#pragma once

#include "framework/afx_winapp.h"

class CLauncherApp : public CWinApp {
 public:
  CLauncherApp();
  ~CLauncherApp() override;

  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  BOOL InitInstance() override;
};

extern CLauncherApp theApp;
