// The test desk with a frame window for browser views, and a message pump
// for tests that wait on the engine's posted events.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "browser/html_view.h"
#include "support/scripted_engine.h"
#include "support/desk.h"

namespace browser_test {

// Runs the message loop until `done` holds or nothing is left to run; a
// bound keeps a runaway loop from hanging the test.
inline bool PumpUntil(const std::function<bool()>& done, int bound = 10000) {
  MSG msg;
  for (int i = 0; i < bound; ++i) {
    if (done()) return true;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return done();
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return done();
}

inline void PumpAll() { PumpUntil([] { return false; }); }

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser::scripted::InstallScriptedEngine();
    browser::scripted::Site::Instance().Clear();
    PumpAll();
    frame_.CreateEx(0, AfxWndClassName(), "frame", WS_POPUP | WS_VISIBLE, RECT{100, 100, 900, 700}, nullptr, 0);
  }
  void TearDown() override {
    if (frame_.m_hWnd) frame_.DestroyWindow();
    PumpAll();
    browser::scripted::Site::Instance().Clear();
  }

  static browser::scripted::ScriptedEngine& EngineOf(const CHtmlView& view) {
    browser::scripted::ScriptedEngine* engine = browser::scripted::EngineOf(&view);
    EXPECT_NE(engine, nullptr);
    return *engine;
  }

  desk::Session desk_;
  CWnd frame_;
};

}  // namespace browser_test
