#!/usr/bin/env bash
# Windows where the window manager puts them: Openbox with a panel along the
# top that reserves its rows (tint2) keeps our windows below it, lower than
# the program asked. Every self-drawn control answers a click where it shows:
# the launcher's minimise and close buttons and a drag, the game window's
# title-bar buttons, its tools menu and a drag of its title bar.
# Usage: panel_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: panel_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl openbox tint2
E2E_WM=openbox
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
panel=$E2E_PANEL_HEIGHT

start_launcher "$program" || exit 1
echo "launcher at $LX,$LY"
check "the window manager keeps the launcher below the panel" test "$LY" -ge "$panel"
wait_until 60 login_page_shown || { echo "FAILED: no login page in the view where it shows"; exit 1; }
e2e_screenshot "$artifacts/panel-launcher.png"

# ---- The launcher's minimise button, where it shows.
xdotool mousemove $((LX + E2E_MINIMISE_AT_X)) $((LY + E2E_MINIMISE_AT_Y)) click 1
check "minimise button iconifies the launcher" wait_until 10 e2e_iconic "$launcher"
xdotool windowactivate "$launcher" 2>/dev/null
check "restored where it was" wait_until 10 eval 'e2e_viewable "$launcher" && e2e_at "$launcher" "$LX" "$LY"'

# ---- A drag on the artwork moves it by the pointer's travel.
art_x=$((LX + 300)) art_y=$((LY + 600))
xdotool mousemove "$art_x" "$art_y" mousedown 1
xdotool mousemove_relative 40 30 mousemove_relative 110 70 mouseup 1
check "a drag moves the launcher by the pointer's travel" wait_until 10 e2e_at "$launcher" $((LX + 150)) $((LY + 100))
LX=$((LX + 150)) LY=$((LY + 100))
check "the login view came along" wait_until 10 login_page_shown

# ---- The game window, maximised below the panel.
check "a visit, the login form filled where it shows" visit player 1 || exit 1
click_title_button 56
maximised_below() { e2e_geometry "$game" && ((Y >= panel && Y <= panel + 3 && WIDTH == 1920)); }
check "maximise keeps the window below the panel" wait_until 10 maximised_below || { e2e_geometry "$game"; echo "  at $X,$Y ${WIDTH}x$HEIGHT"; }
right_edge_is_page() { e2e_geometry "$game" && page_colours_only $((X + WIDTH - 20)) $((Y + TITLE_H + 40)) 20 300; }
check "and the page fills it" wait_until 10 right_edge_is_page
e2e_screenshot "$artifacts/panel-game-maximised.png"

# The tools menu opens under 设置 where it shows, and its items answer.
check "设置 opens the tools menu" open_tools
check "at the button's bottom-left corner ($MENU_X,$MENU_Y; the button at $TOOLS_X,$TOOLS_BOTTOM)" \
  eval '((MENU_X >= TOOLS_X - 2 && MENU_X <= TOOLS_X + 2 && MENU_Y >= TOOLS_BOTTOM - 2 && MENU_Y <= TOOLS_BOTTOM + 6))'
e2e_screenshot "$artifacts/panel-tools-menu.png"
e2e_log_mark
check "刷新 closes the menu" choose first
check "and reloads the page" wait_until 20 e2e_logged 'GET /game\?server_id=1 200'

click_title_button 56
normal_place() { e2e_geometry "$game" && ((WIDTH < 1920)) && ((Y >= panel)); }
check "the maximise button restores it" wait_until 10 normal_place
e2e_geometry "$game"
GX=$X GY=$Y
double_click_title() { e2e_geometry "$game" && xdotool mousemove $((X + 400)) $((Y + 13)) click --repeat 2 --delay 60 1; }
double_click_title
check "a title-bar double-click maximises" wait_until 10 maximised_below
double_click_title
check "and another restores" wait_until 10 e2e_at "$game" "$GX" "$GY"

# A drag of the title bar.
xdotool mousemove $((GX + 400)) $((GY + 12)) mousedown 1
xdotool mousemove_relative 30 20 mousemove_relative 30 20 mouseup 1
check "a title-bar drag moves the game window" wait_until 10 e2e_at "$game" $((GX + 60)) $((GY + 40)) || { e2e_geometry "$game"; echo "  at $X,$Y from $GX,$GY"; }

click_title_button 84
check "minimise iconifies the game window" wait_until 10 e2e_iconic "$game"
xdotool windowactivate "$game" 2>/dev/null
check "restored" wait_until 10 eval 'e2e_viewable "$game" && ! e2e_iconic "$game"'

# Without a tray on this panel, to-tray minimises.
click_title_button 112
check "to-tray minimises where nothing shows an icon" wait_until 10 e2e_iconic "$game"
xdotool windowactivate "$game" 2>/dev/null
wait_until 10 eval 'e2e_viewable "$game" && ! e2e_iconic "$game"'

click_close
check "close asks first" answer_box y
check "and the launcher comes back" wait_until 10 launcher_back

# ---- The launcher's close button, where it shows.
xdotool mousemove $((LX + E2E_CLOSE_AT_X)) $((LY + E2E_CLOSE_AT_Y)) click 1
check "the close button ends the program" wait_until 20 e2e_gone "$launcher_pid"

e2e_finish
