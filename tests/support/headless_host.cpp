/*
 * Stands between a test and the layer in both directions. Injected input advances a fake clock and
 * goes into the layer through the port functions, while the Host overrides store what the layer
 * asks for in per-window records, icon entries and logs that tests read back. Time moves only when
 * a test injects input or advances it, so runs are repeatable. Each wait runs one queued step, and
 * each modal call runs at most one modal step before it takes its answer.
 */
#include "support/headless_host.h"

#include <algorithm>

#include "platform/base/messages.h"
#include "platform/host/layer_port.h"

namespace host {

using port::Button;

HeadlessHost::HeadlessHost(SIZE screen, RECT workArea) : screen_(screen), workArea_(workArea) {}

void HeadlessHost::Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

void HeadlessHost::MoveTo(POINT screen) {
  pointer_ = screen;
  // Each event gets its own later timestamp: from 1000, a Click moves at 1001, presses at 1002 and
  // releases at 1003.
  now_ += 1;
  port::PointerMoved(screen, now_);
}

void HeadlessHost::Press(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  port::ButtonChanged(Button::Left, true, screen, now_);
}

void HeadlessHost::Release(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  port::ButtonChanged(Button::Left, false, screen, now_);
}

void HeadlessHost::Click(POINT screen) {
  MoveTo(screen);
  Press(screen);
  Release(screen);
}

// No double-click event is sent, just two full clicks; from 1000 the presses fall at 1002 and
// 1005, and the layer has to pair them itself.
void HeadlessHost::DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

void HeadlessHost::RightPress(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  port::ButtonChanged(Button::Right, true, screen, now_);
}

void HeadlessHost::KeyDown(UINT vk) {
  now_ += 1;
  port::KeyChanged(vk, true, now_);
}

void HeadlessHost::KeyUp(UINT vk) {
  now_ += 1;
  port::KeyChanged(vk, false, now_);
}

void HeadlessHost::Key(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void HeadlessHost::AltF4() {
  KeyDown(VK_MENU);
  KeyDown(VK_F4);
  KeyUp(VK_F4);
  KeyUp(VK_MENU);
}

void HeadlessHost::RequestClose(HWND hwnd) { port::CloseRequested(hwnd); }
void HeadlessHost::RequestShowState(HWND hwnd, ShowState state) { port::ShowStateRequested(hwnd, state); }

void HeadlessHost::PlaceByDesktop(HWND hwnd, RECT rect) {
  // The record changes first, so code the layer runs in response already finds the new place.
  windows_[hwnd].state.rect = rect;
  port::WindowPlaced(hwnd, rect);
}

void HeadlessHost::PressNotifyIcon(HWND hwnd, UINT id, UINT mouseMessage, POINT screen) {
  auto it = icons_.find({hwnd, id});
  if (it != icons_.end()) port::NotifyIconPressed(it->second, mouseMessage, screen);
}

void HeadlessHost::ChooseInNotifyIconMenu(HWND hwnd, UINT id, UINT commandId) {
  auto it = icons_.find({hwnd, id});
  if (it != icons_.end()) port::NotifyIconMenuChosen(it->second, commandId);
}

// The pointer leads into the map: it survives other windows coming and going, but not this
// window's destruction.
const HeadlessHost::WindowRecord* HeadlessHost::Record(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<HWND> HeadlessHost::TaskbarEntries() const {
  std::vector<HWND> out;
  for (const auto& [hwnd, record] : windows_)
    if (record.state.taskbarEntry) out.push_back(hwnd);
  return out;
}

void HeadlessHost::WindowCreated(HWND hwnd) { windows_[hwnd] = WindowRecord{}; }
void HeadlessHost::WindowDestroyed(HWND hwnd) { windows_.erase(hwnd); }
void HeadlessHost::WindowChanged(HWND hwnd, const TopLevelState& state) {
  windows_[hwnd].state = state;
  bool shown = state.show == ShowState::Normal || state.show == ShowState::Maximized;
  // With 30 rows reserved, a window asked at top 10, bottom 110 moves down 20 to 30 and 130,
  // keeping its height. Should the layer report the new place back, its top is no longer above the
  // limit, so the exchange ends.
  if (shown && state.rect.top < reservedTop_) {
    LONG down = reservedTop_ - state.rect.top;
    PlaceByDesktop(hwnd, {state.rect.left, state.rect.top + down, state.rect.right, state.rect.bottom + down});
  }
}
void HeadlessHost::SetTitle(HWND hwnd, const std::string& title) { windows_[hwnd].title = title; }

void HeadlessHost::SetIcons(HWND hwnd, HICON big, HICON small) {
  windows_[hwnd].iconBig = big;
  windows_[hwnd].iconSmall = small;
}

void HeadlessHost::SetShape(HWND hwnd, const gdi::Region* shape) {
  WindowRecord& r = windows_[hwnd];
  // Null means the whole rectangle shows, which differs from an empty region, where nothing does.
  r.shaped = shape != nullptr;
  r.shape = shape ? *shape : gdi::Region();
}

// Keeps what a screen would show: the damaged part of each presented frame.
void HeadlessHost::Present(HWND hwnd, const gdi::Surface& surface, const gdi::Region& damage) {
  WindowRecord& r = windows_[hwnd];
  r.presents++;
  // A new size starts a new frame and drops the old pixels, so the first present after a resize
  // should damage the whole surface.
  if (!r.frame || r.frame->width() != surface.width() || r.frame->height() != surface.height())
    r.frame = std::make_shared<gdi::Surface>(surface.width(), surface.height());
  for (const RECT& rect : damage.Rects()) {
    int left = std::max(0, static_cast<int>(rect.left)), right = std::min(surface.width(), static_cast<int>(rect.right));
    int top = std::max(0, static_cast<int>(rect.top)), bottom = std::min(surface.height(), static_cast<int>(rect.bottom));
    // Damage wholly to the right, say 110 to 120 on a surface 100 wide, clamps to left 110 and
    // right 100; std::copy must not be given such a reversed range.
    for (int y = top; y < bottom && left < right; ++y)
      std::copy(surface.Row(y) + left, surface.Row(y) + right, r.frame->Row(y) + left);
  }
}

void HeadlessHost::PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) {
  // Taking the child out of every record first keeps it under one window when it changes parent.
  for (auto& [hwnd, record] : windows_) record.natives.erase(child);
  windows_[topLevel].natives[child] = {rect, visible};
}

void HeadlessHost::RemoveNativeChild(NativeChild* child) {
  for (auto& [hwnd, record] : windows_) record.natives.erase(child);
}

bool HeadlessHost::WaitForEvents() {
  if (steps_.empty()) return false;
  // The step leaves the queue before it runs, so it may add steps or cause a nested wait without
  // being run again.
  std::function<void()> step = std::move(steps_.front());
  steps_.pop_front();
  step();
  return true;
}

void HeadlessHost::RunModalStep() {
  if (modalSteps_.empty()) return;
  std::function<void()> step = std::move(modalSteps_.front());
  modalSteps_.pop_front();
  step();
}

int HeadlessHost::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  boxes_.push_back({owner, text, caption, type});
  // The box is already recorded and the answer not yet read, so the step can inspect this box and
  // even queue its answer.
  RunModalStep();
  if (!boxAnswers_.empty()) {
    int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
  }
  // The mask strips icon and default-button bits, so MB_YESNO with MB_ICONQUESTION still answers
  // IDYES.
  return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
}

UINT HeadlessHost::TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at, UINT flags,
                                  const RECT* exclude) {
  // The rectangle is copied, and the flag tells a null one from one that is all zeros.
  menus_.push_back({owner, items, at, flags, exclude != nullptr, exclude ? *exclude : RECT{}});
  RunModalStep();
  if (!menuAnswers_.empty()) {
    UINT id = menuAnswers_.front();
    menuAnswers_.pop_front();
    return id;
  }
  return 0;
}

NotifyIconShown HeadlessHost::AddNotifyIcon(const NotifyIconRequest& request) {
  auto key = std::make_pair(request.hwnd, request.id);
  // A second add under the same window and id is refused and leaves the first request in place.
  if (icons_.count(key) || tray_ == NotifyIconShown::Nowhere) {
    iconLog_.push_back("add-refused " + std::to_string(request.id));
    return NotifyIconShown::Nowhere;
  }
  icons_[key] = request;
  iconLog_.push_back("add " + std::to_string(request.id));
  return tray_;
}

bool HeadlessHost::DeleteNotifyIcon(HWND hwnd, UINT id) {
  bool removed = icons_.erase({hwnd, id}) > 0;
  iconLog_.push_back(std::string(removed ? "delete " : "delete-missing ") + std::to_string(id));
  return removed;
}

}  // namespace host
