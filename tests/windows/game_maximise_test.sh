#!/usr/bin/env bash
# Maximise and restore on Wine's own desktop (its shell, with a taskbar at the
# bottom), where Wine places and sizes windows itself as Windows does. On an X
# window manager Wine cannot show it: it fixes the X size of a window without
# a sizing border, the window manager refuses to maximise such a window, and
# Wine takes that refusal as a restore. The program on the scripted engine (a
# page is its view painted one colour; a click on the login page picks a
# server): the maximise button and a double click on the title bar each
# maximise the game window to the work area, with the title bar laid out
# along its new width, and each restore puts it back.
# Usage: game_maximise_test.sh velnariquorleth_scripted.exe work_area.exe
set -u
program=${1:?usage: game_maximise_test.sh VELNARIQUORLETH_SCRIPTED.EXE WORK_AREA.EXE}
work_area=${2:?usage: game_maximise_test.sh VELNARIQUORLETH_SCRIPTED.EXE WORK_AREA.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "FAILED: run under tests/windows/run-under-wine"; exit 1; }
login_rgb=48,80,160 game_rgb=160,80,48  # the scripted pages' colours
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
e2e_on_failure() { e2e_screenshot "$artifacts/failed-$(date +%s%N).png"; }

# The desktop fills the screen, so screen and desktop coordinates agree. A
# second program on it says what the platform takes for the work area.
desktop=(wine explorer /desktop=shell,1920x1080)
xdotool mousemove 960 540
"${desktop[@]}" "$program" cc >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
e2e_pids+=($!)
"${desktop[@]}" "$work_area" >"$e2e_tmp/work_area.txt" 2>/dev/null &
e2e_pids+=($!)
wait_until 60 test -s "$e2e_tmp/work_area.txt" || { echo "FAILED: no work area"; exit 1; }
read -r work_left work_top work_right work_bottom full_width < <(tr -d '\r' <"$e2e_tmp/work_area.txt")
work_w=$((work_right - work_left)) work_h=$((work_bottom - work_top))
echo "work area $work_left,$work_top-$work_right,$work_bottom, full-screen width $full_width"
((work_bottom < 1080)) || { echo "FAILED: Wine's desktop shows no taskbar"; exit 1; }

# The launcher is where the dialog manager put it: its login view is the
# blue page.
view=
login_view_shown() {
  e2e_screenshot "$e2e_tmp/screen.png"
  view=$(python3 "$here/colour_box.py" "$e2e_tmp/screen.png" "$login_rgb")
  [ -n "$view" ]
}
check "the launcher shows its login page" wait_until 60 login_view_shown || exit 1
read -r vx vy vw vh <<<"$view"
xdotool mousemove $((vx + vw / 2)) $((vy + vh / 2)) click 1

# The game window: three quarters of the work area's width, 0.65 of that
# high, centred in the work area's size; maximised, at the screen's corner as
# wide as the screen and down to the work area's bottom.
width=$((work_w * 3 / 4))
height=$((width * 65 / 100))
gx=$(((work_w - width) / 2)) gy=$(((work_h - height) / 2))
max_w=$((work_w < full_width ? work_w : full_width))
# The page fills the window below its title bar, and not a pixel beyond it.
shows_game_at() {  # shows_game_at X Y WIDTH HEIGHT
  e2e_pixel_is $(($1 + 2)) $(($2 + 28)) "$game_rgb" && e2e_pixel_is $(($1 + $3 - 3)) $(($2 + $4 - 3)) "$game_rgb" &&
    { (($1 + $3 >= 1920)) || e2e_pixel_is_not $(($1 + $3 + 2)) $(($2 + $4 - 3)) "$game_rgb"; } &&
    e2e_pixel_is_not $(($1 + $3 - 3)) $(($2 + $4 + 2)) "$game_rgb"
}
normal() { shows_game_at "$gx" "$gy" "$width" "$height"; }
maximised() { shows_game_at 0 0 "$max_w" "$work_bottom"; }
title_bar_at() {  # title_bar_at X Y WIDTH
  e2e_screenshot "$e2e_tmp/title.png"
  python3 "$here/title_bar_check.py" "$e2e_tmp/title.png" "$1" "$2" "$3" "$here/../../res" >"$e2e_tmp/title.txt"
}
check "a click on a server opens the game window, ${width}x$height at $gx,$gy" wait_until 30 normal || exit 1

click_maximise() {  # click_maximise X Y WIDTH: the button of the window there
  xdotool mousemove $(($1 + $3 - 56 + 14)) $(($2 + 11)) click 1
}
click_maximise "$gx" "$gy" "$width"
check "maximise: the window fills the work area, ${max_w}x$work_bottom at 0,0" wait_until 10 maximised
check "and its title bar spans it" title_bar_at 0 0 "$max_w" || cat "$e2e_tmp/title.txt"
e2e_screenshot "$artifacts/maximised.png"
click_maximise 0 0 "$max_w"
check "restore: the window is back" wait_until 10 normal
check "and so is its title bar" title_bar_at "$gx" "$gy" "$width" || cat "$e2e_tmp/title.txt"

xdotool mousemove $((gx + 400)) $((gy + 10)) click --repeat 2 --delay 80 1
check "a double click on the title bar maximises" wait_until 10 maximised
xdotool mousemove 400 10 click --repeat 2 --delay 80 1
check "and another restores" wait_until 10 normal

# Close, Yes (the question's first button): back to the login page; then the
# launcher's close button ends the program.
xdotool mousemove $((gx + width - 28 + 14)) $((gy + 11)) click 1
# The question shows over the middle of the game window.
box_over_game() { e2e_pixel_is_not $((gx + width / 2)) $((gy + height / 2)) "$game_rgb"; }
check "close asks first" wait_until 20 box_over_game
xdotool key Return
check "Yes takes the player back to the login page" wait_until 20 login_view_shown
e2e_box LoginView login_view
e2e_box LauncherClose close
xdotool mousemove $((vx - login_view_X + close_X + close_W / 2)) $((vy - login_view_Y + close_Y + close_H / 2)) click 1
# With the program the desktop ends, and with it every process of Wine's.
check "the launcher's close ends the program" timeout 60 wineserver -w
e2e_finish
