// The program's entry on Windows: the browser engine, then the program.
#include "browser/engine/browser_control/control_desktop.h"
#include "win_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  browser::control::InstallControlEngine();
  return win32::RunProgram(commandLine);
}
