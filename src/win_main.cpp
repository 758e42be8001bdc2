// The program's entry on Windows: the browser engine, then the program.
#include "browser/engine/engine.h"
#include "win_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // The views' browser control is not built yet: their place shows the artwork.
  browser::SetEngineFactory([](HWND, browser::EngineEvents*) -> std::unique_ptr<browser::Engine> { return nullptr; });
  return win32::RunProgram(commandLine);
}
