/*
 * Plays a scripted desktop without any display. Then queues steps, and WaitForEvents runs one per
 * call; a step drives the pointer and key methods, which advance now_ by one per event and pass it
 * to user::input. What comes back from the window layer is only recorded, in windows_, boxes_,
 * menus_ and iconLog_. Modal calls run one step of a separate queue and then take a queued answer
 * or a default.
 */
#include "platform/host/headless/headless_host.h"

#include "platform/user/input.h"
#include "platform/user/menu.h"

namespace host {

using user::input::Button;

HeadlessHost::HeadlessHost(SIZE screen, RECT workArea) : screen_(screen), workArea_(workArea) {}

void HeadlessHost::Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

// Position and clock change before the event goes out, so code that runs during the call already
// finds the new values.
void HeadlessHost::MoveTo(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  user::input::PointerMoved(screen, now_);
}

void HeadlessHost::Press(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  user::input::ButtonChanged(Button::Left, true, screen, now_);
}

void HeadlessHost::Release(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  user::input::ButtonChanged(Button::Left, false, screen, now_);
}

void HeadlessHost::Click(POINT screen) {
  MoveTo(screen);
  Press(screen);
  Release(screen);
}

// With now_ at 10 the presses carry times 12 and 15, since each click is a move, a press and a
// release.
void HeadlessHost::DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

void HeadlessHost::RightPress(POINT screen) {
  pointer_ = screen;
  now_ += 1;
  user::input::ButtonChanged(Button::Right, true, screen, now_);
}

void HeadlessHost::KeyDown(UINT vk) {
  now_ += 1;
  user::input::KeyChanged(vk, true, now_);
}

void HeadlessHost::KeyUp(UINT vk) {
  now_ += 1;
  user::input::KeyChanged(vk, false, now_);
}

void HeadlessHost::Key(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

// F4 goes down and up while Alt is still held; the nesting makes it a chord rather than two
// separate keys.
void HeadlessHost::AltF4() {
  KeyDown(VK_MENU);
  KeyDown(VK_F4);
  KeyUp(VK_F4);
  KeyUp(VK_MENU);
}

void HeadlessHost::RequestClose(HWND hwnd) { user::input::CloseRequested(hwnd); }
void HeadlessHost::RequestShowState(HWND hwnd, ShowState state) { user::input::ShowStateRequested(hwnd, state); }

// The pointer leads into windows_ and dies with the record in WindowDestroyed; null for a window
// without one.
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
// Indexing makes a record where none exists, so this works without a prior WindowCreated.
void HeadlessHost::WindowChanged(HWND hwnd, const TopLevelState& state) { windows_[hwnd].state = state; }
void HeadlessHost::SetTitle(HWND hwnd, const std::string& title) { windows_[hwnd].title = title; }

void HeadlessHost::SetIcons(HWND hwnd, HICON big, HICON small) {
  windows_[hwnd].iconBig = big;
  windows_[hwnd].iconSmall = small;
}

void HeadlessHost::SetShape(HWND hwnd, const gdi::Region* shape) {
  WindowRecord& r = windows_[hwnd];
  // Kept apart from the region, so that an empty shape can be told from none.
  r.shaped = shape != nullptr;
  r.shape = shape ? *shape : gdi::Region();
}

void HeadlessHost::Present(HWND hwnd, const gdi::Surface&, const gdi::Region&) { windows_[hwnd].presents++; }

void HeadlessHost::PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) {
  // Taking the child out of every window first keeps it under one top-level window when it moves
  // to another.
  for (auto& [hwnd, record] : windows_) record.natives.erase(child);
  windows_[topLevel].natives[child] = {rect, visible};
}

void HeadlessHost::RemoveNativeChild(NativeChild* child) {
  for (auto& [hwnd, record] : windows_) record.natives.erase(child);
}

bool HeadlessHost::WaitForEvents() {
  if (steps_.empty()) return false;
  std::function<void()> step = std::move(steps_.front());
  // The step leaves the queue before it runs, so it may append further steps or enter
  // WaitForEvents again without running twice.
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
  // The step acts while the box counts as open, and runs before the answers are looked at, so an
  // answer it queues is used for this very box.
  RunModalStep();
  if (!boxAnswers_.empty()) {
    int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
  }
  // The mask drops icon and button flags: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4, so
  // the default is IDYES.
  return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
}

UINT HeadlessHost::TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at, UINT flags,
                                  const RECT* exclude) {
  // The excluded rectangle is copied, as the caller's pointer need not outlive the call.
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
  // An id is unique per window, not overall; a refused icon leaves icons_ as it was but still
  // shows in the log.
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
