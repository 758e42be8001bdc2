#!/usr/bin/env bash
# The real program on the WebView2 engine's path, under Wine (on
# tests/windows/run-under-wine's desktop), where no WebView2 runtime exists:
# the tests' own loader DLL (webview2/stub_loader.cpp, over the fakes) beside
# a copy of the program stands in for WebView2, whose page is its view
# painted one colour and whose login page follows a server link on a click.
# The whole road: the engine chosen and said, the environment's user data in
# the player's folder, the login page, a server link, the game window,
# close → 提示 → back to the login page; then launcher.ini's Engine=legacy
# keeps the legacy control although the loader finds a runtime.
# Usage: webview2_road_test.sh velnariquorleth.exe STUB_LOADER.dll
set -u
program=${1:?usage: webview2_road_test.sh VELNARIQUORLETH.EXE STUB_LOADER.DLL}
stub=${2:?usage: webview2_road_test.sh VELNARIQUORLETH.EXE STUB_LOADER.DLL}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
login_rgb=48,80,160 game_rgb=160,80,48  # the stub's pages' colours
emulation='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
on_failure() { e2e_screenshot "$artifacts/failed-$(date +%s%N).png"; }
e2e_on_failure() { on_failure; }

folder=$e2e_tmp/program
mkdir -p "$folder"
cp "$program" "$stub" "$folder/"
exe=$folder/$(basename "$program")
wine reg delete "$emulation" /v "$(basename "$program")" /f >/dev/null 2>&1
said() { tr -d '\r' <"$e2e_tmp/launcher.err" | grep -qF "$1"; }

xdotool mousemove 1900 1000
start_launcher "$exe" cc
check "the log says WebView2 runs, and why" wait_until 20 said \
  "velnariquorleth: the pages show in WebView2 (runtime 130.0.2849.80 (stub))" || tail -n 20 "$e2e_tmp/launcher.err"
check "its user data is the player's (%LOCALAPPDATA%\\VelnariQuorleth), never beside the program" wait_until 20 eval \
  'tr -d "\r" <"$e2e_tmp/launcher.err" | grep -Eq "^webview2 stub: environment with user data in C:\\\\users\\\\[^\\\\]+\\\\AppData\\\\Local\\\\VelnariQuorleth, for runtimes from 114\\.0\\.1823\\.32$"' ||
  tail -n 20 "$e2e_tmp/launcher.err"
check "the login page shows in the login view" wait_until 30 e2e_pixel_is $((x0 + view_X + 100)) $((y0 + view_Y + 100)) "$login_rgb"
e2e_screenshot "$artifacts/webview2-login.png"

# ---- A server link on the login page: the hand-over.
xdotool mousemove $((x0 + view_X + view_W / 2)) $((y0 + view_Y + view_H / 2)) click 1
game=
find_game() { game=$(e2e_find_window VelnariQuorleth); [ -n "$game" ] && [ "$game" != "$wid" ]; }
check "a click on the server link opens the game window" wait_until 20 find_game || exit 1
check "the launcher is hidden" wait_until 10 eval '! e2e_viewable "$wid"'
e2e_geometry "$game"
gx=$X gy=$Y width=$WIDTH height=$HEIGHT
check "the game page fills the game window below its title bar" wait_until 20 eval \
  'e2e_pixel_is $((gx + 5)) $((gy + 30)) "$game_rgb" && e2e_pixel_is $((gx + width - 5)) $((gy + height - 5)) "$game_rgb"'
e2e_screenshot "$artifacts/webview2-game.png"

# ---- Close, 提示, Yes: back to the login page.
xdotool mousemove $((gx + width - 28 + 14)) $((gy + 11)) click 1
box=
find_box() { box=$(e2e_find_window 提示); [ -n "$box" ]; }
check "close asks, in a box titled 提示" wait_until 20 find_box
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
check "Yes takes the player back to the launcher" wait_until 20 e2e_viewable "$wid"
check "the game window is gone" wait_until 10 eval '! e2e_viewable "$game"'
check "the login page shows again" wait_until 20 e2e_pixel_is $((x0 + view_X + 100)) $((y0 + view_Y + 100)) "$login_rgb"

click_close
check "close ends the process" wait_until 20 e2e_gone "$pid"
check "the legacy control was never made (no edge-mode value)" eval \
  '! wine reg query "$emulation" /v "$(basename "$program")" >/dev/null 2>&1'
check "nothing else is on stderr" eval \
  '! tr -d "\r" <"$e2e_tmp/launcher.err" | grep -E "^(velnariquorleth|webview2 stub):" | grep -vF -e "the pages show in WebView2" -e "webview2 stub: environment with user data in "' ||
  tail -n 20 "$e2e_tmp/launcher.err"

# ---- An operator who keeps the legacy control.
printf '[Launcher]\r\nEngine=legacy\r\n' >"$folder/launcher.ini"
start_launcher "$exe" cc
check "launcher.ini's Engine=legacy keeps the legacy control, and the log says so" wait_until 20 said \
  "velnariquorleth: the pages show in the legacy browser control, as the setting Engine=legacy asks" ||
  tail -n 20 "$e2e_tmp/launcher.err"
check "WebView2's loader is not asked for an environment" eval '! said "webview2 stub:"'
click_close
check "close ends the process" wait_until 20 e2e_gone "$pid"
wine_settles
e2e_finish
