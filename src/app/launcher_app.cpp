/*
 * Runs the launcher as a single modal dialog. InitInstance prepares the framework and the shell
 * manager, stays in DoModal until the dialog closes, and deletes the shell manager only
 * afterwards.
 */
#include "app/launcher_app.h"

#include "shared/display_name.h"
#include "launcher/launcher_dlg.h"
#include "framework/afx_shell_manager.h"
#include "platform/kernel/kernel.h"

CLauncherApp theApp;

CLauncherApp::CLauncherApp() : CWinApp(nullptr) {}

CLauncherApp::~CLauncherApp() = default;

const MessageMap& CLauncherApp::ThisMessageMap() {
  static const MessageMap map{&CWinApp::ThisMessageMap(), {message_map::Command(ID_HELP, &CWinApp::OnHelp)}};
  return map;
}

BOOL CLauncherApp::InitInstance() {
  CWinApp::InitInstance();

  CShellManager* shellManager = new CShellManager;

  SetRegistryKey("Local AppWizard-Generated Applications");

  // Marks the running launcher for the session; held until the process ends.
  CreateEventA(nullptr, FALSE, FALSE, kAppDisplayName);

  CLauncherDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();

  if (shellManager != nullptr) delete shellManager;

  // FALSE makes the framework exit without starting its own message loop; the dialog has already
  // run one.
  return FALSE;
}
