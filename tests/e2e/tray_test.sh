#!/usr/bin/env bash
# The game window's to-tray button on desktops without an XEmbed tray
# (IceWM with its tray switched off): with nothing to show the icon it
# minimises to the taskbar; with a StatusNotifierWatcher on the session bus
# (our small test watcher, standing in for a panel) the icon is an item
# registered there, whose menu and activation bring the window back. The
# XEmbed tray itself is game_window_test.sh's.
# Usage: tray_test.sh path/to/velnariquorleth path/to/sni_watcher
set -u
program=${1:?usage: tray_test.sh VELNARIQUORLETH SNI_WATCHER}
watcher_program=${2:?usage: tray_test.sh VELNARIQUORLETH SNI_WATCHER}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl gdbus
E2E_ICEWM_PREFERENCES="TaskBarEnableSystemTray=0"
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

start_launcher "$program" || exit 1
wait_until 60 login_page_shown || { echo "FAILED: no login page"; exit 1; }
check "first visit" visit player 1 || exit 1
initial_geometry
normal() { game_at "$GX" "$GY" "$GW" "$GH" && e2e_viewable "$game" && ! e2e_iconic "$game"; }
hidden() { ! e2e_viewable "$game" && ! e2e_in_client_list "$game"; }
wait_until 10 normal

# ---- No tray and no watcher: the window stays on the taskbar.
click_title_button 112
check "with nothing to show an icon, to-tray minimises" wait_until 10 e2e_iconic "$game"
check "and the window keeps its taskbar entry" e2e_has_taskbar_entry "$game"
e2e_screenshot "$artifacts/tray-none-minimised.png"
xdotool windowactivate "$game" 2>/dev/null
check "the taskbar brings it back" wait_until 10 normal

# ---- A watcher whose panel shows no items is no tray either.
watcher_out=$e2e_tmp/watcher.out
start_watcher() {  # start_watcher [--no-host]
  : >"$watcher_out"
  "$watcher_program" "$@" >"$watcher_out" 2>"$e2e_tmp/watcher.err" &
  watcher_pid=$!
  e2e_pids+=("$watcher_pid")
  wait_until 10 grep -qx watching "$watcher_out" || { echo "the test watcher did not start"; cat "$e2e_tmp/watcher.err"; return 1; }
}
stop_watcher() {
  kill "$watcher_pid" 2>/dev/null
  wait "$watcher_pid" 2>/dev/null
}
start_watcher --no-host || exit 1
click_title_button 112
check "a watcher without a host: to-tray minimises" wait_until 10 e2e_iconic "$game"
check "and nothing was registered" eval '! grep -q ^registered "$watcher_out"'
xdotool windowactivate "$game" 2>/dev/null
wait_until 10 normal
stop_watcher

# ---- A watcher with a host: the icon is our StatusNotifierItem.
start_watcher || exit 1
item=
registered() { item=$(sed -n 's/^registered //p' "$watcher_out" | tail -n1); [ -n "$item" ]; }
item_line() { grep "^item $item " "$watcher_out" | tail -n1; }
unregistered() { grep -qx "unregistered $item" "$watcher_out"; }
call_item() {  # call_item METHOD X Y
  gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method "org.kde.StatusNotifierItem.$1" "$2" "$3" >/dev/null
}
click_title_button 56
check "maximised first" wait_until 10 e2e_at "$game" 0 0
click_title_button 112
check "to-tray hides the window and its taskbar entry" wait_until 10 hidden
check "the watcher got the item's registration" wait_until 10 registered
# Its icon at every size the panel's host may draw at, each drawn for it.
check "the item is ours, its icon at each panel size: $(item_line)" wait_until 10 eval \
  'item_line | grep -Eq "Id=velnariquorleth Title=VelnariQuorleth Status=Active Icon=16x16,20x20,24x24,32x32,40x40,48x48,64x64 ToolTip= ItemIsMenu=0$"'

# The panel's right press: the tray menu at the place the panel gives.
MENU_AT_X=1500 MENU_AT_Y=1000
call_item ContextMenu "$MENU_AT_X" "$MENU_AT_Y"
check "ContextMenu opens the tray menu" wait_until 10 find_menu
check "at the place given ($MENU_X,$MENU_Y ${MENU_W}x$MENU_H)" \
  eval '((MENU_X <= MENU_AT_X + 30 && MENU_X + MENU_W >= MENU_AT_X - 30 && MENU_Y <= MENU_AT_Y + 30 && MENU_Y + MENU_H >= MENU_AT_Y - 30))'
e2e_screenshot "$artifacts/tray-item-menu.png"
check "the menu keeps the window hidden" hidden
xdotool mousemove $((MENU_X + MENU_W / 2)) $((MENU_Y + MENU_H / 4)) click 1
check "还原 brings the window back, normal" wait_until 10 normal
check "and the item leaves the watcher" wait_until 10 unregistered

# The panel's left press (Activate) restores too.
click_title_button 112
check "to-tray again" wait_until 10 hidden
first=$item
check "a new registration" wait_until 10 eval 'registered && [ "$item" != "$first" ]'
call_item Activate 1500 1000
check "Activate restores the window" wait_until 10 normal
check "and removes the item" wait_until 10 unregistered
check "back with a taskbar entry" wait_until 10 e2e_has_taskbar_entry "$game"
e2e_screenshot "$artifacts/tray-item-restored.png"

click_close
check "closing at the end" answer_box y
check "launcher back at the end" wait_until 10 launcher_back

e2e_finish
