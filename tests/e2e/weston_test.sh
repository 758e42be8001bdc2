#!/usr/bin/env bash
# A Wayland session: weston (its X11 backend, on a private Xvfb) with
# Xwayland, which places X windows itself and draws them in frames of its own.
# The launcher's artwork is cut out (the desktop shows outside the mask, not
# black), the login form answers where it shows, and the game window's title
# bar works: 设置 and its menu, maximise below weston's panel and restore,
# close with its question. What weston does not do for X windows (moving them
# for the program, minimising them) is not asked of it here.
# Usage: weston_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: weston_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl weston Xwayland
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

export HOME=$e2e_tmp/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$e2e_tmp/runtime XDG_CONFIG_DIRS=$e2e_tmp/xdg NO_AT_BRIDGE=1
unset VELNARIQUORLETH_LOGIN_URL WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$HOME/Desktop" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The screen is taller than weston's output, and the pointer starts below it:
# weston's X11 backend takes pointer motion only after the pointer has
# entered its window.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
e2e_pids+=($!)
wait_until 30 test -s "$e2e_tmp/display" || { echo "Xvfb did not start"; exit 1; }
screen=":$(head -n1 "$e2e_tmp/display")"
DISPLAY=$screen command xdotool mousemove 960 1150
# The panel's one launcher starts nothing: a click that missed would otherwise
# open a terminal and type into its shell.
cat >"$e2e_tmp/weston.ini" <<'INI'
[launcher]
icon=/usr/share/weston/icon_window.png
path=/bin/true
INI
DISPLAY=$screen weston --config="$e2e_tmp/weston.ini" --backend=x11-backend.so --use-pixman --width=1920 --height=1080 \
  --xwayland --socket=velnariquorleth-test --idle-time=0 >"$e2e_tmp/weston.log" 2>&1 &
e2e_pids+=($!)
wait_until 120 grep -q "xserver listening on display" "$e2e_tmp/weston.log" ||
  { echo "FAILED: weston with Xwayland did not start"; tail -n 5 "$e2e_tmp/weston.log"; exit 1; }
export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$e2e_tmp/weston.log" | head -n1)
e2e_start_own_site || exit 1

# Input and pixels are weston's output, a window on the Xvfb screen; X root
# coordinates in Xwayland are the output's.
xdotool() {
  case "$1" in
    mousemove | mousemove_relative | click | key | type | mousedown | mouseup) DISPLAY=$screen command xdotool "$@" ;;
    *) command xdotool "$@" ;;
  esac
}
e2e_screenshot() { DISPLAY=$screen import -silent -window root "$1" 2>/dev/null; }
e2e_colours() {
  DISPLAY=$screen import -silent -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | sort -u
}
# xdotool counts the offset of a window in weston's frame twice.
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info") HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
e2e_at() { e2e_geometry "$1" && [ "$X" = "$2" ] && [ "$Y" = "$3" ]; }
# Weston keeps no taskbar and places a window anew each time it is shown.
launcher_back() { e2e_viewable "$launcher" && e2e_geometry "$launcher" && LX=$X LY=$Y; }

start_launcher "$program" || exit 1
echo "launcher at $LX,$LY (weston's choice)"
# The mask's cut-away top-left corner shows weston's desktop, not black.
not_black() { local c; c=$(e2e_colours "$1" "$2" 1 1); [ -n "$c" ] && [ "$c" != "0,0,0" ]; }
check "outside the mask the desktop shows, not black" wait_until 20 not_black $((LX + 8)) $((LY + 8))
check "and the artwork is drawn" wait_until 20 e2e_pixel_is_not $((LX + 300)) $((LY + 600)) "0,0,0"
check "the login page shows in the view" wait_until 60 login_page_shown
e2e_screenshot "$artifacts/weston-launcher.png"

check "a visit, the login form filled where it shows" visit player 1 || exit 1
e2e_geometry "$game"
GX=$X GY=$Y
echo "game window at $GX,$GY (weston's choice)"
check "设置 opens the tools menu" open_tools
check "under the button ($MENU_X,$MENU_Y; the button at $TOOLS_X,$TOOLS_BOTTOM)" \
  eval '((MENU_X >= TOOLS_X - 2 && MENU_X <= TOOLS_X + 2 && MENU_Y >= TOOLS_BOTTOM - 2 && MENU_Y <= TOOLS_BOTTOM + 6))'
e2e_screenshot "$artifacts/weston-tools-menu.png"
e2e_log_mark
check "刷新 reloads the page" eval 'choose first && wait_until 20 e2e_logged "GET /game\?server_id=1 200"'

click_title_button 56
maximised() { e2e_geometry "$game" && ((X == 0 && WIDTH == 1920 && Y > 0 && Y < 60)); }
check "maximise fills the output below weston's panel" wait_until 20 maximised
e2e_screenshot "$artifacts/weston-maximised.png"
click_title_button 56
check "and the button restores it" wait_until 20 e2e_at "$game" "$GX" "$GY"

click_close
check "close asks first" answer_box y
check "the launcher comes back" wait_until 20 launcher_back
echo "launcher at $LX,$LY (weston's choice)"
xdotool mousemove $((LX + E2E_CLOSE_AT_X)) $((LY + E2E_CLOSE_AT_Y)) click 1
check "the launcher's close button, where weston put it, ends the program" wait_until 20 e2e_gone "$launcher_pid"

e2e_finish
