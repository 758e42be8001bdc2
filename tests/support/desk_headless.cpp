// The test desk on our layer: the headless host the test installed, and the
// layer's own counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/framework/afx_winapp.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "support/desk.h"
#include "support/headless_host.h"
#include "support/test_desktop.h"

namespace desk {
namespace {

host::HeadlessHost& Host() {
  auto* headless = dynamic_cast<host::HeadlessHost*>(&host::CurrentHost());
  if (!headless) throw std::logic_error("the test desk needs the headless host installed");
  return *headless;
}

}  // namespace

struct Session::State {
  host::HeadlessHost host;
};

Session::Session() : state_(std::make_unique<State>()) {
  host::InstallHost(&state_->host);
  // Keeps presses of earlier tests from pairing with this test's presses.
  static DWORD epoch = 0;
  epoch += 1000000;
  state_->host.AdvanceMs(epoch);
}

Session::~Session() { test_support::InstallDefaultHost(); }

void MoveTo(POINT screen) { Host().MoveTo(screen); }
void Press(POINT screen) { Host().Press(screen); }
void Release(POINT screen) { Host().Release(screen); }
void Click(POINT screen) { Host().Click(screen); }
void DoubleClick(POINT screen) { Host().DoubleClick(screen); }
void Key(UINT virtualKey) { Host().Key(virtualKey); }
void AltF4() { Host().AltF4(); }
void AdvanceMs(DWORD ms) { Host().AdvanceMs(ms); }

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The headless desktop has no clock of its own: what the messages bring
// holds once they have run, or never.
bool PumpUntil(const std::function<bool()>& done, DWORD) {
  Pump();
  return done();
}

// Our layer writes the debugger's lines on stderr once asked, at its first line.
bool ShowDebugOutput() { return setenv("VELNARIQUORLETH_DEBUG", "1", 1) == 0; }
void StartDebugCapture() { testing::internal::CaptureStderr(); }
std::string TakeDebugCapture() { return testing::internal::GetCapturedStderr(); }

void Then(std::function<void()> step) { Host().Then(std::move(step)); }

void AnswerNextMessageBox(int answer) { Host().AnswerNextMessageBox(answer); }

const std::vector<MessageBoxRecord>& MessageBoxes() {
  static std::vector<MessageBoxRecord> boxes;
  boxes.clear();
  for (const auto& b : Host().MessageBoxes()) boxes.push_back({b.owner, b.text, b.caption});
  return boxes;
}

void ClearMessageBoxes() { Host().ClearMessageBoxes(); }

void AnswerNextMenu(UINT command) { Host().AnswerNextMenu(command); }
void WhileNextModal(std::function<void()> step) { Host().WhileNextModal(std::move(step)); }

const std::vector<MenuRecord>& Menus() {
  static std::vector<MenuRecord> menus;
  menus.clear();
  for (const auto& m : Host().Menus()) {
    MenuRecord record{m.owner, {}, m.at};
    for (const host::MenuItem& item : m.items) record.items.push_back(item.separator ? "" : item.text);
    menus.push_back(std::move(record));
  }
  return menus;
}

bool HasTaskbarEntry(HWND hwnd) {
  const host::HeadlessHost::WindowRecord* record = Host().Record(hwnd);
  return record && record->state.taskbarEntry;
}

void RestoreFromTaskbar(HWND hwnd) { Host().RequestShowState(hwnd, host::ShowState::Normal); }

bool ShowsNotifyIcon(HWND hwnd, UINT id) { return Host().NotifyIcons().count({hwnd, id}) > 0; }

Image Capture(HWND topLevel) {
  gdi::Surface seen = Host().Capture(topLevel);
  Image image{seen.width(), seen.height(), {}};
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x) image.pixels.push_back(seen.Pixel(x, y) & 0xFFFFFF);
  return image;
}

Count LiveWindows() { return Count(user::LiveWindowCount()); }
Count LiveGdiObjects() { return Count(gdi::LiveGdiObjects()); }
Count LiveIcons() { return Count(gdi::LiveIcons()); }
Count LiveMenus() { return Count(LiveMenuCount()); }
HCURSOR Cursor() { return Host().Cursor(); }

}  // namespace desk
