// Everything a host may call in the window layer: the input and the desktop's
// requests it delivers, and whether the layer has work. The layer implements
// it; a host includes this, host.h and base/ only. The other way, the layer
// hands frames and shapes to the host through Host::Present and Host::SetShape.
#pragma once

#include "platform/base/win_types.h"
#include "platform/host/host.h"

namespace host::port {

enum class Button { Left, Right, Middle };

// Input, in screen coordinates (device pixels). It queues and becomes window
// messages when the queue reaches it, so hit testing runs at retrieval time.
void PointerMoved(POINT screen, DWORD time);
void ButtonChanged(Button button, bool down, POINT screen, DWORD time);
void KeyChanged(UINT virtualKey, bool down, DWORD time);

// The desktop asks: close (window manager, taskbar menu), minimise or restore
// (taskbar button), or a window became active or inactive.
void CloseRequested(HWND topLevel);
void ShowStateRequested(HWND topLevel, ShowState state);
void ActivationChanged(HWND topLevel, bool active);

// Where a top-level window is now, as the display server says (the window
// manager may have put it elsewhere than asked), in screen coordinates and
// the layer's size (not the size a host cut its native window to).
void WindowPlaced(HWND topLevel, RECT rect);

// A press on a notification icon at `screen`: the pointer is put there (the
// window reads it for a menu at the pointer) and the icon's callback message
// is posted with `mouseMessage` (WM_LBUTTONDOWN or WM_RBUTTONDOWN).
// A right press is dropped while a popup menu is open or while another one
// of the same icon waits.
void NotifyIconPressed(const NotifyIconRequest& icon, UINT mouseMessage, POINT screen);

// An item of the icon's menu (NotifyIconRequest::menu) was chosen where the
// desktop showed that menu itself: the window's own menu gives the choice.
void NotifyIconMenuChosen(const NotifyIconRequest& icon, UINT commandId);

// True when input or a message waits for the layer's message loop.
bool HasWork();

}  // namespace host::port
