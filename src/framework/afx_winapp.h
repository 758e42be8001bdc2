// The application object: one per process, entered through InitInstance.
#pragma once

#include "framework/afx_wnd.h"

class CWinThread : public CCmdTarget {
 public:
  CWnd* m_pMainWnd = nullptr;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  virtual int Run();
};

class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;

  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  BOOL InitInstance() override { return TRUE; }
  void SetRegistryKey(LPCSTR key) { m_pszRegistryKey = key; }
  void OnHelp() {}
  // Restart-manager support: the flags, and the answer to every query.
  DWORD m_dwRestartManagerSupportFlags = 0;
  bool SupportsRestartManager() const { return m_dwRestartManagerSupportFlags != 0; }

  LPCSTR m_lpCmdLine = "";
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The framework's entry: the command line is what follows the program's name.
int AfxWinMain(LPCSTR commandLine);
// One pass of the framework's message pump: false when WM_QUIT came.
bool AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* msg);

inline constexpr UINT ID_HELP = 0xE146;
