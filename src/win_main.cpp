// The program's entry on Windows: the browser engine, then the program.
#include "browser/engine/browser_control/control_desktop.h"
#include "browser/engine/browser_control/player_log.h"
#include "browser/engine/webview2/engine_choice.h"
#include "browser/engine/webview2/runtime_loader.h"
#include "browser/engine/webview2/webview2_desktop.h"
#include "win_program.h"

namespace {

// WebView2 where the loader beside the program finds its runtime, else the
// legacy control (and always the legacy control where launcher.ini asks for
// it); one line says which runs and why.
void InstallBrowserEngine() {
  using namespace browser::webview2;
  EngineSetting setting = ReadEngineSetting();
  RuntimeProbe probe;
  if (setting != EngineSetting::Legacy) probe = ProbeRuntime(ProgramFolder());
  EngineChoice choice = ChooseEngine(setting, probe.version, probe.why);
  browser::control::SayToPlayerLog(choice.line);
  if (choice.webView2 && probe.loader)
    InstallWebView2Engine(*probe.loader, browser::control::ControlEngineFactory(), &browser::control::OpenOnDesktop);
  else
    browser::control::InstallControlEngine();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  InstallBrowserEngine();
  return win32::RunProgram(commandLine);
}
