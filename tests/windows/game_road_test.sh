#!/usr/bin/env bash
# The whole road on Windows (under Wine, on tests/windows/run-under-wine's
# desktop), with the program built on the scripted engine (a page is its view
# painted one colour; a click on the login page picks a server): the
# hand-over, the game window's geometry and title bar, minimise, the
# notification area and back through its icon, the tools menu,
# close with Yes back to the launcher, and Alt+F4 on the launcher.
# Usage: game_road_test.sh velnariquorleth_scripted.exe work_area.exe
set -u
program=${1:?usage: game_road_test.sh VELNARIQUORLETH_SCRIPTED.EXE WORK_AREA.EXE}
work_area=${2:?usage: game_road_test.sh VELNARIQUORLETH_SCRIPTED.EXE WORK_AREA.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "FAILED: run under tests/windows/run-under-wine"; exit 1; }
root_rgb=$(printf '%d,%d,%d' "0x${WINDOWS_DESKTOP_ROOT_COLOUR:1:2}" "0x${WINDOWS_DESKTOP_ROOT_COLOUR:3:2}" "0x${WINDOWS_DESKTOP_ROOT_COLOUR:5:2}")
login_rgb=48,80,160 game_rgb=160,80,48  # the scripted pages' colours
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
on_failure() { e2e_screenshot "$artifacts/failed-$(date +%s%N).png"; }
e2e_on_failure() { on_failure; }

# What the platform says of the screen.
read -r work_left work_top work_right work_bottom full_width < <(wine "$work_area" | tr -d '\r')
work_w=$((work_right - work_left)) work_h=$((work_bottom - work_top))
echo "work area $work_left,$work_top-$work_right,$work_bottom, full-screen width $full_width"

xdotool mousemove 1900 1000
wine "$program" cc >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
pid=$!
e2e_pids+=("$pid")
launcher=
find_launcher() { launcher=$(e2e_find_window VelnariQuorleth); [ -n "$launcher" ]; }
wait_until 60 find_launcher || { echo "FAILED: the launcher did not appear"; tail "$e2e_tmp/program.err"; exit 1; }
e2e_geometry "$launcher"
lx=$X ly=$Y
e2e_box LoginView view
check "the login page shows in the login view" wait_until 20 e2e_pixel_is $((lx + view_X + 100)) $((ly + view_Y + 100)) "$login_rgb"

# ---- The hand-over: a click on the login page picks a server.
xdotool mousemove $((lx + view_X + view_W / 2)) $((ly + view_Y + view_H / 2)) click 1
game=
find_game() { game=$(e2e_find_window VelnariQuorleth); [ -n "$game" ] && [ "$game" != "$launcher" ]; }
check "a click on a server opens the game window" wait_until 20 find_game || exit 1
check "the launcher is hidden" wait_until 10 eval '! e2e_viewable "$launcher"'
check "the game window has a taskbar entry" wait_until 10 e2e_has_taskbar_entry "$game"

# Three quarters of the work area's width, 0.65 of that high, centred in the
# work area's size.
width=$((work_w * 3 / 4))
height=$((width * 65 / 100))
gx=$(((work_w - width) / 2)) gy=$(((work_h - height) / 2))
check "the game window is ${width}x$height at $gx,$gy" wait_until 10 eval 'e2e_geometry "$game" && [ "$X,$Y,$WIDTH,$HEIGHT" = "$gx,$gy,$width,$height" ]' ||
  { e2e_geometry "$game"; echo "  it is ${WIDTH}x$HEIGHT at $X,$Y"; }
check "the game page fills the window below the title bar" wait_until 20 eval \
  'e2e_pixel_is $((gx + 5)) $((gy + 30)) "$game_rgb" && e2e_pixel_is $((gx + width - 5)) $((gy + height - 5)) "$game_rgb"'
e2e_screenshot "$artifacts/game.png"

# The title bar: the strip bitmap where no button stands, each button's icon
# where the layout puts it (from the right edge), the banner at the left.
title_matches() {
  python3 "$here/title_bar_check.py" "$artifacts/game.png" "$gx" "$gy" "$width" "$here/../../res" >"$e2e_tmp/title.txt"
}
check "the title bar: its strip, its buttons and its banner" title_matches || cat "$e2e_tmp/title.txt"

# (x y) of a title-bar button's middle on the screen, by its offset from the right edge.
button_at() { echo $((gx + width - $1 + $2 / 2)) $((gy + $3 + $4 / 2)); }
click_at() { xdotool mousemove "$1" "$2" click 1; }

# ---- Minimise, and back from the taskbar.
click_at $(button_at 84 28 0 22)
check "minimise minimises" wait_until 10 e2e_iconic "$game"
xdotool windowactivate "$game" 2>/dev/null
check "back from the taskbar" wait_until 10 eval '! e2e_iconic "$game" && e2e_pixel_is $((gx + 5)) $((gy + 30)) "$game_rgb"'

# Maximise and restore: game_maximise_test.sh, on Wine's own desktop (on an X
# window manager Wine cannot keep a window without a sizing border maximised).
restored() { e2e_geometry "$game" && [ "$X,$Y,$WIDTH,$HEIGHT" = "$gx,$gy,$width,$height" ]; }

# ---- The notification area: the window goes, its icon comes; a press on it
# brings the window back.
icon=
find_icon() {
  local id
  for id in $(xdotool search --onlyvisible --class explorer.exe 2>/dev/null); do
    e2e_geometry "$id" && ((WIDTH <= 64 && HEIGHT <= 64 && WIDTH > 4)) && { icon=$id; return 0; }
  done
  return 1
}
click_at $(button_at 112 28 0 22)
check "to the notification area: the window goes" wait_until 10 eval '! e2e_viewable "$game"'
check "and its taskbar entry" wait_until 10 eval '! e2e_in_client_list "$game"'
check "its icon is in the notification area" wait_until 20 find_icon
if [ -n "$icon" ]; then
  e2e_geometry "$icon"
  click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  check "a press on the icon brings the window back" wait_until 10 eval 'e2e_viewable "$game" && restored'
  check "and takes the icon away" wait_until 10 eval '! find_icon'
fi

# ---- The tools menu: 清理缓存 clears the cache and says so.
box=
find_box() { box=$(e2e_find_window 提示); [ -n "$box" ]; }
menu=
find_menu() {
  local id
  for id in $(xdotool search --onlyvisible --class "$(basename "$program")" 2>/dev/null); do
    [ "$id" = "$game" ] || [ "$id" = "$launcher" ] && continue
    e2e_geometry "$id" && ((WIDTH > 20 && HEIGHT > 20)) && { menu=$id; return 0; }
  done
  return 1
}
click_at $(button_at 168 38 4 18)
check "设置 opens the tools menu" wait_until 10 find_menu
if [ -n "$menu" ]; then
  e2e_geometry "$menu"
  check "under the button" test "$X,$Y" = "$((gx + width - 168)),$((gy + 22))" || echo "  at $X,$Y"
  e2e_screenshot "$artifacts/tools-menu.png"
  xdotool key Down Down Return
  check "清理缓存 reports in a message box titled 提示" wait_until 20 find_box
  e2e_screenshot "$artifacts/cache-cleared.png"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  check "Enter closes the report" wait_until 10 eval '! find_box'
fi

# ---- Close, Yes: back to the launcher on the login page.
click_at $(button_at 28 28 0 22)
box=
check "close asks, in a box titled 提示" wait_until 20 find_box
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
check "Yes takes the player back to the launcher" wait_until 20 e2e_viewable "$launcher"
check "the game window is gone" wait_until 10 eval '! e2e_viewable "$game"'
check "the login page shows again" wait_until 20 e2e_pixel_is $((lx + view_X + 100)) $((ly + view_Y + 100)) "$login_rgb"

# ---- Alt+F4 on the launcher ends the process.
xdotool windowactivate --sync "$launcher" 2>/dev/null
xdotool key alt+F4
check "Alt+F4 on the launcher ends the process" wait_until 20 e2e_gone "$pid"
e2e_finish
