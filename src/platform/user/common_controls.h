// The predefined control classes' messages: the tooltip control.
#pragma once

#include "platform/user/user.h"

// Names the tooltip class and its styles, and numbers its messages from WM_USER, so those values
// have this meaning only for a tooltip window.
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
