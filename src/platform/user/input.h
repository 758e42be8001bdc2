// The layer's input queue: what hosts deliver through the host port
// (platform/host/layer_port.h) queues here and becomes window messages when
// the queue reaches it, so hit testing runs at retrieval time, as on the
// platform.
#pragma once

#include <optional>

#include "platform/host/layer_port.h"
#include "platform/user/user.h"

namespace user::input {

using Button = host::port::Button;

void PointerMoved(POINT screen, DWORD time);
void ButtonChanged(Button button, bool down, POINT screen, DWORD time);
void KeyChanged(UINT virtualKey, bool down, DWORD time);
// The desktop asks: close (window manager, taskbar menu), minimise or
// restore (taskbar button), or a window became active or inactive.
void CloseRequested(HWND topLevel);
void ShowStateRequested(HWND topLevel, host::ShowState state);
void ActivationChanged(HWND topLevel, bool active);
void WindowPlaced(HWND topLevel, RECT rect);
// A press on a notification icon, and a choice in its menu where the desktop
// showed it (host/layer_port.h).
void NotifyIconPressed(const host::NotifyIconRequest& icon, UINT mouseMessage, POINT screen);
void NotifyIconMenuChosen(const host::NotifyIconRequest& icon, UINT commandId);

bool HasPendingInput();
// The next input event as a message, or nothing if the event produced none.
// Runs the hit test and the cursor messages on the way.
std::optional<MSG> TakeNextInputMessage();

// For the move loop: pointer and button events taken raw.
struct RawPointerEvent {
  enum class Kind { Move, ButtonUp, ButtonDown, Key, Other } kind = Kind::Other;
  POINT screen;
  UINT virtualKey = 0;
};
std::optional<RawPointerEvent> TakeRawEvent();

}  // namespace user::input
