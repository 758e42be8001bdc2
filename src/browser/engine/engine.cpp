/*
 * Holds the process-wide engine factory and cache clearer, and runs posted steps on a pane's
 * message loop. A step waits in a map under a number, and only that number travels in the window
 * message, so dropping the map entry cancels the step even though its message still arrives.
 * Nothing here is locked: the map belongs to the thread that runs the panes.
 */
#include "browser/engine/engine.h"

#include <map>

#include "platform/base/not_installed.h"
#include "platform/user/user.h"

namespace browser {
namespace {

// Outside the range of the messages the platform and the views use.
constexpr UINT kRunPostedStep = WM_APP + 0x2E90;

EngineFactory& Factory() {
  static EngineFactory factory;
  return factory;
}

struct PostedStep {
  HWND pane;
  const void* owner;
  std::function<void()> step;
};

std::map<UINT_PTR, PostedStep>& Posted() {
  static std::map<UINT_PTR, PostedStep> posted;
  return posted;
}

LRESULT PaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunPostedStep) {
    auto it = Posted().find(static_cast<UINT_PTR>(wParam));
    // The entry may have been dropped after its message was queued; such a message does nothing.
    if (it == Posted().end() || it->second.pane != hwnd) return 0;
    // Taken out of the map before it runs, since the step may itself post or drop steps, or
    // destroy the pane.
    std::function<void()> step = std::move(it->second.step);
    Posted().erase(it);
    step();
    return 0;
  }
  // WM_NCDESTROY is the last message a window gets, so steps left for this pane could never run.
  if (message == WM_NCDESTROY) std::erase_if(Posted(), [hwnd](const auto& p) { return p.second.pane == hwnd; });
  // The engine's widget covers the pane.
  if (message == WM_ERASEBKGND) return TRUE;
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void SetEngineFactory(EngineFactory factory) { Factory() = std::move(factory); }

namespace {
std::function<void()>& CacheClearer() {
  static std::function<void()> clear;
  return clear;
}
}  // namespace

void SetEngineCacheClearer(std::function<void()> clear) { CacheClearer() = std::move(clear); }

void ClearEngineCaches() {
  if (CacheClearer()) CacheClearer()();
}

std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events) {
  if (!Factory()) platform::NotInstalled("browser engine");
  return Factory()(pane, events);
}

LPCSTR PaneClassName() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PaneProc;
    wc.lpszClassName = "BrowserPane";
    ::RegisterClassA(&wc);
    registered = true;
  }
  return "BrowserPane";
}

void PostToPane(HWND pane, const void* owner, std::function<void()> step) {
  static UINT_PTR next = 0;
  // Counts up from 1, so a late message does not match a newer step.
  UINT_PTR id = ++next;
  Posted()[id] = {pane, owner, std::move(step)};
  // Without a message nothing would ever run the entry, so it is removed at once.
  if (!::PostMessageA(pane, kRunPostedStep, id, 0)) Posted().erase(id);
}

void DropPosted(const void* owner) {
  std::erase_if(Posted(), [owner](const auto& p) { return p.second.owner == owner; });
}

}  // namespace browser
