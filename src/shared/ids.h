// The program's ids, each named once: dialog templates, artwork, controls,
// menu commands and the program's own messages.
#pragma once

#include "browser/web_browser_interfaces.h"
#include "platform/base/messages.h"

// Dialog templates.
inline constexpr UINT IDD_LAUNCHER_DIALOG = 102;
inline constexpr UINT IDD_GAMEVIEW_DIALOG = 159;

// The browser view's one child, the pane that holds the engine's browser.
inline constexpr UINT AFX_IDW_PANE_FIRST = browser::kPaneId;

// The game window asks the launcher to take the player back (sent).
inline constexpr UINT WM_RETURN_TO_LOGIN = WM_USER + 1000;
// The notification-area icon's callback message to the game window.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 1001;
// The game window's notification-area icon.
inline constexpr UINT kTrayIconId = 128;

// The launcher's caption buttons.
inline constexpr UINT IDC_BTN_MINIMIZE = 1010;
inline constexpr UINT IDC_BTN_CLOSE = 1011;

// The game window's title-bar controls.
inline constexpr UINT IDC_GAME_SITE = 1000;
inline constexpr UINT IDC_GAME_RECHARGE = 1001;
inline constexpr UINT IDC_GAME_FORUM = 1002;
inline constexpr UINT IDC_GAME_SERVICE = 1003;
inline constexpr UINT IDC_GAME_TOOLS = 1004;
inline constexpr UINT IDC_GAME_MINIMIZE = 1005;
inline constexpr UINT IDC_GAME_CLOSE = 1006;
inline constexpr UINT IDC_GAME_MAXIMIZE = 1007;
inline constexpr UINT IDC_GAME_TOTRAY = 1008;
inline constexpr UINT IDC_GAME_LOGO = 1012;

// Commands of the tools menu and of the notification icon's menu.
inline constexpr UINT ID_GAME_REFRESH = 2026;
inline constexpr UINT ID_GAME_CLEAR_CACHE = 2027;
inline constexpr UINT ID_TRAY_RESTORE = 2030;
inline constexpr UINT ID_TRAY_EXIT = 2031;

// Artwork: bitmaps, icons and the cursor in res/, by id.
inline constexpr UINT IDI_APP = 128;
inline constexpr UINT IDB_LAUNCHER_BACKGROUND = 129;
inline constexpr UINT IDB_LAUNCHER_MASK = 184;
inline constexpr UINT IDI_LAUNCHER_CLOSE = 138;
inline constexpr UINT IDI_LAUNCHER_MINIMIZE = 139;
inline constexpr UINT IDB_GAME_TITLE_STRIP = 164;
inline constexpr UINT IDI_GAME_BANNER = 179;
inline constexpr UINT IDCUR_HAND = 151;

// A title-bar button's two faces: under the pointer, and otherwise.
struct IconPair {
  UINT hot;
  UINT normal;
};
inline constexpr IconPair kCloseIcons{165, 166};
inline constexpr IconPair kRechargeIcons{168, 167};
inline constexpr IconPair kSiteIcons{170, 169};
inline constexpr IconPair kServiceIcons{172, 171};
inline constexpr IconPair kForumIcons{174, 173};
inline constexpr IconPair kToTrayIcons{175, 176};
inline constexpr IconPair kToolsIcons{178, 177};
inline constexpr IconPair kMaximizeIcons{180, 181};
inline constexpr IconPair kMinimizeIcons{182, 183};
// The maximise button's faces while the window is maximised.
inline constexpr IconPair kRestoreIcons{185, 186};
