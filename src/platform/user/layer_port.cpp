// The window layer's side of the host port.
#include "platform/host/layer_port.h"

#include "platform/user/input.h"

namespace host::port {

// Like the forwards below, this hands its arguments on unchanged; user::input decides what they
// mean.
void PointerMoved(POINT screen, DWORD time) { user::input::PointerMoved(screen, time); }
void ButtonChanged(Button button, bool down, POINT screen, DWORD time) {
  user::input::ButtonChanged(button, down, screen, time);
}
void KeyChanged(UINT virtualKey, bool down, DWORD time) { user::input::KeyChanged(virtualKey, down, time); }
void CloseRequested(HWND topLevel) { user::input::CloseRequested(topLevel); }
void ShowStateRequested(HWND topLevel, ShowState state) { user::input::ShowStateRequested(topLevel, state); }
void ActivationChanged(HWND topLevel, bool active) { user::input::ActivationChanged(topLevel, active); }
void WindowPlaced(HWND topLevel, RECT rect) { user::input::WindowPlaced(topLevel, rect); }

void NotifyIconPressed(const NotifyIconRequest& icon, UINT mouseMessage, POINT screen) {
  user::input::NotifyIconPressed(icon, mouseMessage, screen);
}
void NotifyIconMenuChosen(const NotifyIconRequest& icon, UINT commandId) {
  user::input::NotifyIconMenuChosen(icon, commandId);
}

// Raw input is looked at first and counts as work even if cooking it later yields no message. Once
// there is none, the peek below cannot cook anything.
bool HasWork() {
  if (user::input::HasPendingInput()) return true;
  MSG msg;
  // PM_NOREMOVE leaves a found message queued. A window waiting for WM_PAINT and a pending quit
  // are found too.
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

}  // namespace host::port
