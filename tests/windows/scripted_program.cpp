// The program with the scripted engine in place of the browser control, for
// the end-to-end tests under Wine, where the control shows no page: a page is
// its view painted one colour (the login page blue, a game page brown), and a
// click on the login page picks the server VELNARIQUORLETH_TEST_SERVER names.
// A test double: never the product.
#include <cstdlib>
#include <map>
#include <string>

#include "framework/afx_winapp.h"
#include "support/scripted_engine.h"

namespace {

using browser::scripted::ScriptedEngine;

constexpr COLORREF kLoginPageColour = RGB(0x30, 0x50, 0xA0);
constexpr COLORREF kGamePageColour = RGB(0xA0, 0x50, 0x30);

std::map<HWND, std::pair<ScriptedEngine*, WNDPROC>>& Panes() {
  static std::map<HWND, std::pair<ScriptedEngine*, WNDPROC>> panes;
  return panes;
}

std::string ServerUrl() {
  const char* url = std::getenv("VELNARIQUORLETH_TEST_SERVER");
  return url && *url ? url : "http://127.0.0.1:8765/game?server_id=7";
}

bool ShowsAGame(const ScriptedEngine& engine) { return engine.LocationUrl().find("server_id") != std::string::npos; }

LRESULT CALLBACK PageProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Panes().find(pane);
  if (it == Panes().end()) return ::DefWindowProcA(pane, message, wParam, lParam);
  auto [engine, pageless] = it->second;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(pane, &paint);
      HBRUSH brush = ::CreateSolidBrush(ShowsAGame(*engine) ? kGamePageColour : kLoginPageColour);
      ::FillRect(dc, &paint.rcPaint, brush);
      ::DeleteObject(brush);
      ::EndPaint(pane, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!ShowsAGame(*engine)) engine->ClickLink(ServerUrl());
      return 0;
    case WM_NCDESTROY:
      Panes().erase(it);
      break;
    default:
      break;
  }
  return ::CallWindowProcA(pageless, pane, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  browser::SetEngineFactory([](HWND pane, browser::EngineEvents* events) -> std::unique_ptr<browser::Engine> {
    auto engine = std::make_unique<ScriptedEngine>(pane, events);
    auto pageless = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageProc)));
    Panes()[pane] = {engine.get(), pageless};
    return engine;
  });
  return AfxWinMain(commandLine);
}
