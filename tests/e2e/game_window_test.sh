#!/usr/bin/env bash
# The game window's commands on a real desktop: maximise and restore by the
# button and by a title-bar double-click (the page laid out again), minimise
# and restore from the taskbar, the tray (left press restores, the right
# press's menu exits after a question), and the tools menu: reload, and
# clearing the cache so that assets are fetched anew while the login cookie
# stays.
# Usage: game_window_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: game_window_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

start_launcher "$program" || exit 1
wait_until 60 login_page_shown || { echo "FAILED: no login page"; exit 1; }
check "first visit" visit player 1 || exit 1
initial_geometry
wait_until 10 game_at "$GX" "$GY" "$GW" "$GH" || { echo "FAILED: game window not at its place"; exit 1; }
e2e_workarea
max_w=$WA_W max_h=$((WA_Y + WA_H))
normal() { game_at "$GX" "$GY" "$GW" "$GH" && e2e_viewable "$game" && ! e2e_iconic "$game"; }
maximised() { game_at 0 0 "$max_w" "$max_h"; }
# The rightmost 20 columns of the page, below the title bar.
right_edge_is_page() { e2e_geometry "$game" && page_colours_only $((X + WIDTH - 20)) $((Y + TITLE_H + 40)) 20 300; }

# ---- Maximise and restore.
check "page fills the normal window" wait_until 10 right_edge_is_page
click_title_button 56
check "maximise fills the work area (0,0 ${max_w}x$max_h)" wait_until 10 maximised
check "maximised page laid out again up to the right edge, no scroll bar" wait_until 10 right_edge_is_page
e2e_screenshot "$artifacts/game-maximised.png"
click_title_button 56
check "restore button brings the initial geometry back" wait_until 10 normal
check "restored page fills the window" wait_until 10 right_edge_is_page

double_click_title() {
  e2e_geometry "$game"
  xdotool mousemove $((X + 400)) $((Y + 13)) click --repeat 2 --delay 60 1
}
double_click_title
check "title-bar double-click maximises" wait_until 10 maximised
double_click_title
check "a second one restores" wait_until 10 normal

# ---- Minimise, restore from the taskbar.
click_title_button 84
check "minimise iconifies" wait_until 10 e2e_iconic "$game"
check "minimised keeps its taskbar entry" e2e_has_taskbar_entry "$game"
xdotool windowactivate "$game" 2>/dev/null
check "taskbar restores it" wait_until 10 normal
check "restored page drawn" wait_until 10 page_shown

# ---- The tray, from the maximised state: a left press restores it normal.
click_title_button 56
wait_until 10 maximised
click_title_button 112
hidden() { ! e2e_viewable "$game" && ! e2e_in_client_list "$game"; }
check "to-tray hides the window and its taskbar entry" wait_until 10 hidden
check "a tray icon appears" wait_until 10 find_tray_icon
e2e_screenshot "$artifacts/game-in-tray.png"
check "it is the icon drawn for the tray's size, gold on the panel ($(tray_icon_reads))" wait_until 10 tray_icon_reads
xdotool mousemove "$TRAY_X" "$TRAY_Y" mousedown 1
check "a left press on the icon restores, before the release" wait_until 10 normal
xdotool mouseup 1
check "the icon is removed" wait_until 10 no_tray_icon
check "back with a taskbar entry" wait_until 10 e2e_has_taskbar_entry "$game"

# ---- The tray menu: 还原 / 退出 at the pointer; exit answered No, then Yes.
near_pointer() {  # the menu's rectangle lies within 30 px of the press
  local dx=0 dy=0
  ((TRAY_X < MENU_X)) && dx=$((MENU_X - TRAY_X))
  ((TRAY_X > MENU_X + MENU_W)) && dx=$((TRAY_X - MENU_X - MENU_W))
  ((TRAY_Y < MENU_Y)) && dy=$((MENU_Y - TRAY_Y))
  ((TRAY_Y > MENU_Y + MENU_H)) && dy=$((TRAY_Y - MENU_Y - MENU_H))
  ((dx <= 30 && dy <= 30))
}
tray_menu_exit() {  # opens the tray menu and chooses 退出 (the lower item)
  find_tray_icon || return 1
  xdotool mousemove "$TRAY_X" "$TRAY_Y" click 3
  wait_until 10 find_menu || return 1
  xdotool mousemove $((MENU_X + MENU_W / 2)) $((MENU_Y + MENU_H * 3 / 4)) click 1
}
click_title_button 112
wait_until 10 find_tray_icon
xdotool mousemove "$TRAY_X" "$TRAY_Y" click 3
check "a right press opens the tray menu" wait_until 10 find_menu
check "the menu is at the pointer ($MENU_X,$MENU_Y ${MENU_W}x$MENU_H, pointer $TRAY_X,$TRAY_Y)" near_pointer
e2e_screenshot "$artifacts/game-tray-menu.png"
check "the menu keeps the window hidden" hidden
xdotool mousemove $((MENU_X + MENU_W / 2)) $((MENU_Y + MENU_H * 3 / 4)) click 1
check "退出 asks first" wait_until 10 box_has_focus
check "the key N answers No" answer_box n
check "No leaves the window in the tray" hidden
check "and the icon there" find_tray_icon
e2e_log_mark
tray_menu_exit
check "退出 answered Yes" answer_box y
check "the launcher is back" wait_until 10 launcher_back
check "on the login page" wait_until 20 e2e_logged "GET /wdlogin 200"
check "the tray icon is gone" wait_until 10 no_tray_icon
check "no game window is left" no_game_window

# ---- The tools menu under 设置: reload, clear the cache.
wait_until 20 login_page_shown
check "second visit" visit player 3 || { e2e_finish; exit 1; }
check "设置 opens the tools menu" open_tools
check "under the button, at its left edge ($MENU_X,$MENU_Y; button $TOOLS_X,$TOOLS_BOTTOM)" \
  test "$MENU_X,$MENU_Y" = "$TOOLS_X,$TOOLS_BOTTOM"
e2e_screenshot "$artifacts/game-tools-menu.png"
e2e_log_mark
choose first
check "刷新 requests the game page again" wait_until 20 e2e_logged "GET /game\?server_id=3 200 player=player$"
check "a reload revalidates the script" wait_until 20 e2e_logged "GET /static/game.js 304"
check "and does not fetch it whole" eval '! e2e_logged "GET /static/game.js 200"'

open_tools && choose second
check "清理缓存 reports in a box that has the keyboard" wait_until 20 box_has_focus
e2e_screenshot "$artifacts/game-cache-cleared.png"
check "Enter closes the report" answer_box Return
check "the game window stays" normal
e2e_log_mark
open_tools && choose first
check "after clearing, the reload fetches the script whole" wait_until 20 e2e_logged "GET /static/game.js 200"
check "and the login cookie survived" wait_until 20 e2e_logged "GET /game\?server_id=3 200 player=player$"
check "the page is drawn again" wait_until 20 page_shown

click_close
check "closing at the end" answer_box y
check "launcher back at the end" wait_until 10 launcher_back

e2e_finish
