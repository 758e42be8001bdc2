// The test desk on our layer: the headless host the test installed, and the
// layer's own counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "framework/afx_winapp.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "support/desk.h"
#include "support/headless_host.h"
#include "support/scripted_cache_store.h"
#include "support/test_desktop.h"

namespace desk {
namespace {

// Carries out the desk calls on the headless host that is current at the time of the call, looked
// up anew each time; any other kind of host ends in a logic_error. A Session installs its own host
// for its lifetime, and input, queued steps, modal answers and window queries go to that host.
// Object counts come from the layer's own counters and the memory figure from the process, so
// neither needs a host. Cache entries and cookies live in a scripted store shared by the whole
// process, so their keys are listed as they are added and deleted when the session ends.
host::HeadlessHost& Host() {
  auto* headless = dynamic_cast<host::HeadlessHost*>(&host::CurrentHost());
  if (!headless) throw std::logic_error("the test desk needs the headless host installed");
  return *headless;
}

}  // namespace

struct Session::State {
  host::HeadlessHost host;
};

namespace {

// What the tests put into the scripted engine's cache, removed with their session.
std::vector<std::string>& PutByTests() {
  // Static because the store outlives each session; it holds content URLs and cookie keys alike.
  static std::vector<std::string> urls;
  return urls;
}

std::string CookieEntry(const std::string& url) { return "Cookie:player@" + url; }

}  // namespace

Session::Session() : state_(std::make_unique<State>()) {
  host::InstallHost(&state_->host);
  // Keeps presses of earlier tests from pairing with this test's presses.
  static DWORD epoch = 0;
  // The step grows by 1,000,000 ms per session: the first host is advanced by 1,000,000, the
  // second by 2,000,000, so equal moments in two tests get different times.
  epoch += 1000000;
  state_->host.AdvanceMs(epoch);
}

Session::~Session() {
  // Must happen while state_ is still alive: the members are destroyed after this body, and the
  // current host would otherwise be a dangling pointer.
  test_support::InstallDefaultHost();
  for (const std::string& url : PutByTests()) browser::scripted::CacheStore::Instance().Delete(url);
  PutByTests().clear();
}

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
  // Messages posted by the handlers are taken in the same loop, which ends only when the queue has
  // nothing left.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A message the framework has consumed must not be dispatched as well.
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
// Takes everything written to stderr, not just debugger lines. Google Test allows one stderr
// capture at a time, so each start needs its take before the next.
void StartDebugCapture() { testing::internal::CaptureStderr(); }
std::string TakeDebugCapture() { return testing::internal::GetCapturedStderr(); }

void Then(std::function<void()> step) { Host().Then(std::move(step)); }

void AnswerNextMessageBox(int answer) { Host().AnswerNextMessageBox(answer); }

const std::vector<MessageBoxRecord>& MessageBoxes() {
  // Rebuilt on every call: a reference kept from an earlier call shows the new content, so copy it
  // to compare before and after.
  static std::vector<MessageBoxRecord> boxes;
  boxes.clear();
  // The low four bits are the button set; icon and default-button flags are dropped. MB_YESNO |
  // MB_ICONQUESTION is 0x24 and is recorded as 4, MB_YESNO.
  for (const auto& b : Host().MessageBoxes()) boxes.push_back({b.owner, b.text, b.caption, b.type & 0xF});
  return boxes;
}

void ClearMessageBoxes() { Host().ClearMessageBoxes(); }

void AnswerNextMenu(UINT command) { Host().AnswerNextMenu(command); }
void WhileNextModal(std::function<void()> step) { Host().WhileNextModal(std::move(step)); }

const std::vector<MenuRecord>& Menus() {
  static std::vector<MenuRecord> menus;
  menus.clear();
  for (const auto& m : Host().Menus()) {
    MenuRecord record{m.owner, {}, {}, m.at};
    for (const host::MenuItem& item : m.items) {
      // A separator still adds to both lists, so items[i] and ids[i] describe the same entry.
      record.items.push_back(item.separator ? "" : item.text);
      record.ids.push_back(item.separator ? 0 : item.id);
    }
    menus.push_back(std::move(record));
  }
  return menus;
}

bool HasTaskbarEntry(HWND hwnd) {
  // A window the host has no record of counts as having no entry.
  const host::HeadlessHost::WindowRecord* record = Host().Record(hwnd);
  return record && record->state.taskbarEntry;
}

bool ShownMinimized(HWND hwnd) {
  const host::HeadlessHost::WindowRecord* record = Host().Record(hwnd);
  return record && record->state.show == host::ShowState::Minimized;
}

std::string TitleShown(HWND hwnd) {
  const host::HeadlessHost::WindowRecord* record = Host().Record(hwnd);
  return record ? record->title : std::string();
}

WindowIcons IconsShown(HWND hwnd) {
  const host::HeadlessHost::WindowRecord* record = Host().Record(hwnd);
  return record ? WindowIcons{record->iconBig, record->iconSmall} : WindowIcons{};
}

void RestoreFromTaskbar(HWND hwnd) { Host().RequestShowState(hwnd, host::ShowState::Normal); }
void RequestClose(HWND hwnd) { Host().RequestClose(hwnd); }

bool ShowsNotifyIcon(HWND hwnd, UINT id) { return Host().NotifyIcons().count({hwnd, id}) > 0; }
// The headless notification area forgets every icon: only the test's are there.
void ForgetNotifyIcon(HWND, UINT) { Host().ForgetNotifyIcons(); }
void SetWorkArea(RECT work) { Host().SetWorkArea(work); }
void SetNotificationArea(bool shown) {
  Host().SetTray(shown ? host::NotifyIconShown::XEmbedTray : host::NotifyIconShown::Nowhere);
}
std::vector<HWND> TopLevelWindows() { return user::TheDesktop().topLevels; }
bool KeepsBorderlessWindowsMaximised() { return true; }

Image Capture(HWND topLevel) {
  gdi::Surface seen = Host().Capture(topLevel);
  Image image{seen.width(), seen.height(), {}};
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x) {
      // Pushed row by row, which gives the y * width + x order that Image indexes by.
      image.pixels.push_back(seen.Pixel(x, y) & 0xFFFFFF);
      // The top byte decides the shape: 0xFF102030 is shown with colour 0x102030, 0x00102030 has
      // the same colour but is not shown.
      image.shown.push_back((seen.Pixel(x, y) >> 24) != 0);
    }
  return image;
}

// These counts are all known here, so comparing them is a real check, unlike with an empty Count.
Count LiveWindows() { return Count(user::LiveWindowCount()); }
Count LiveGdiObjects() { return Count(gdi::LiveGdiObjects()); }
Count LiveIcons() { return Count(gdi::LiveIcons()); }
Count LiveMenus() { return Count(LiveMenuCount()); }
Count LiveGlobalBlocks() { return Count(kernel::LiveGlobalBlocks()); }
Count LiveKernelHandles() { return Count(kernel::LiveKernelHandles()); }

long HeldMemoryKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The first two fields are total and resident size in pages; a failed open or parse reports 0.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // With 4096-byte pages the factor is 4, so 2500 pages give 10000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
HCURSOR Cursor() { return Host().Cursor(); }

void PutInUrlCache(const std::string& url, std::size_t headerBytes) {
  browser::scripted::CacheStore::Instance().Add({url, NORMAL_CACHE_ENTRY, 0, false, std::string(headerBytes, 'h')});
  PutByTests().push_back(url);
}

// The scripted engine keeps a cookie as the platform's cache does: an entry
// of the cookie type, which is not content.
void SetCookie(const std::string& url, const std::string& nameValue) {
  // The cookie text sits in the entry's headers field, where CookiesFor reads it back.
  browser::scripted::CacheStore::Instance().Add({CookieEntry(url), COOKIE_CACHE_ENTRY, 0, false, nameValue});
  PutByTests().push_back(CookieEntry(url));
}

std::vector<std::string> UrlCacheContent() {
  std::vector<std::string> urls;
  for (const inet::CacheEntry& e : browser::scripted::CacheStore::Instance().Entries())
    if (!(e.type & COOKIE_CACHE_ENTRY)) urls.push_back(e.url);
  return urls;
}

std::string CookiesFor(const std::string& url) {
  for (const inet::CacheEntry& e : browser::scripted::CacheStore::Instance().Entries())
    if (e.url == CookieEntry(url)) return e.headers;
  return {};
}

}  // namespace desk
