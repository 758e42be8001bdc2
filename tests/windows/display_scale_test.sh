#!/usr/bin/env bash
# The program at the platform's display scales, under Wine, which takes the
# scale from LogPixels when its server starts: the launcher at the largest
# whole factor up to the monitor's at which it fits the work area (192 DPI on
# 3840 x 2160: 2; 192 or 144 DPI on 1920 x 1080: 1), its shape, artwork and
# caption buttons at that factor, its login view where the artwork leaves
# room for it; the game window's title bar at the nearest whole factor.
# Screenshots of each stay in the artifacts. The prefix is left at 96 DPI as
# it was found.
# Usage: display_scale_test.sh velnariquorleth_scripted.exe (the program on the scripted engine)
set -u
program=${1:?usage: display_scale_test.sh VELNARIQUORLETH_SCRIPTED.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
for tool in Xvfb openbox tint2; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/bootstrap --windows installs it)"
done
login_rgb=48,80,160 game_rgb=160,80,48  # the scripted pages' colours
desktop_key='HKCU\Control Panel\Desktop'
fonts_key='HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'
first_display=$DISPLAY

# set_dpi N: the scale every Wine program started from now on sees.
set_dpi() {
  timeout 60 wineserver -w
  wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine reg add "$fonts_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  timeout 60 wineserver -w
}
restore_prefix() {
  local started
  for started in "${e2e_pids[@]}"; do kill "$started" 2>/dev/null; done
  export DISPLAY=$first_display
  set_dpi 96
}
trap 'status=$?; restore_prefix; (exit $status); e2e_cleanup' EXIT

# A second screen, 3840 x 2160, with the same window manager and panel.
big_screen() {
  Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3>"$e2e_tmp/big.display" >"$e2e_tmp/big.xvfb.log" 2>&1 &
  e2e_pids+=($!)
  wait_until 30 test -s "$e2e_tmp/big.display" || { echo "FAILED: the 3840x2160 screen did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$e2e_tmp/big.display")"
  xsetroot -solid "$WINDOWS_DESKTOP_ROOT_COLOUR"
  openbox >"$e2e_tmp/big.openbox.log" 2>&1 &
  e2e_pids+=($!)
  tint2 >"$e2e_tmp/big.tint2.log" 2>&1 &
  e2e_pids+=($!)
  reserved() {
    local h
    h=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^[^=]*= [0-9]*, [0-9]*, [0-9]*, \([0-9]*\).*/\1/p')
    [ -n "$h" ] && ((h < 2160))
  }
  wait_until 30 reserved || { echo "FAILED: the panel reserved no room on the 3840x2160 screen"; return 1; }
}

# at_scale NAME DPI FACTOR CHROME: the launcher at FACTOR, its login page, the
# hand-over, the game window's title bar at CHROME; closes both.
at_scale() {
  local name=$1 dpi=$2 factor=$3 chrome=$4
  set_dpi "$dpi"
  xdotool mousemove 3 3
  start_launcher "$program" cc
  echo "$name: launcher at $x0,$y0 size ${WIDTH}x$HEIGHT"
  check "$name: the launcher is its artwork at $factor times" test "${WIDTH}x$HEIGHT" = "$((1223 * factor))x$((869 * factor))"
  local view_x=$((x0 + view_X * factor)) view_y=$((y0 + view_Y * factor))
  check "$name: the login page fills the login view at its place" wait_until 20 eval \
    'e2e_pixel_is $((view_x + 2)) $((view_y + 2)) "$login_rgb" && e2e_pixel_is $((view_x + view_W * factor - 3)) $((view_y + view_H * factor - 3)) "$login_rgb"'
  shape_at() {
    e2e_screenshot "$artifacts/scale-$name-launcher.png"
    python3 "$windows_tests/artwork_check.py" "$artifacts/scale-$name-launcher.png" "$x0" "$y0" "$root_rgb" "$windows_tests/../../res" \
      "$minimise_X,$minimise_Y,$minimise_W,$minimise_H" "$close_X,$close_Y,$close_W,$close_H" \
      "skip:$view_X,$view_Y,$view_W,$view_H" "scale:$factor" >"$e2e_tmp/shape.txt"
  }
  check "$name: the shape, the artwork and the caption buttons at $factor times" wait_until 30 shape_at ||
    cat "$e2e_tmp/shape.txt"

  xdotool mousemove $((view_x + 50)) $((view_y + 50)) click 1
  local game=
  find_game() { game=$(e2e_find_window VelnariQuorleth); [ -n "$game" ] && [ "$game" != "$wid" ]; }
  if check "$name: a click on the login page opens the game window" wait_until 20 find_game; then
    e2e_geometry "$game"
    local gx=$X gy=$Y gw=$WIDTH
    check "$name: the game page below a title bar $((27 * chrome)) pixels high" wait_until 20 eval \
      'e2e_pixel_is $((gx + 5)) $((gy + 27 * chrome + 3)) "$game_rgb" && ! e2e_pixel_is $((gx + 5)) $((gy + 27 * chrome - 3)) "$game_rgb"'
    title_at() {
      e2e_screenshot "$artifacts/scale-$name-game.png"
      python3 "$windows_tests/title_bar_check.py" "$artifacts/scale-$name-game.png" "$gx" "$gy" "$gw" \
        "$windows_tests/../../res" "$chrome" >"$e2e_tmp/title.txt"
    }
    check "$name: the title bar's strip, buttons and banner at $chrome times" wait_until 20 title_at ||
      cat "$e2e_tmp/title.txt"
    # The close button, then the question's Yes: back to the launcher.
    xdotool mousemove $((gx + gw - 14 * chrome)) $((gy + 11 * chrome)) click 1
    local box=
    find_box() { box=$(e2e_find_window 提示); [ -n "$box" ]; }
    if check "$name: the close button asks" wait_until 20 find_box; then
      e2e_screenshot "$artifacts/scale-$name-question.png"
      xdotool windowactivate --sync "$box" key Return 2>/dev/null
    fi
    check "$name: back to the launcher" wait_until 20 e2e_viewable "$wid"
  fi
  xdotool mousemove $((x0 + (close_X + close_W / 2) * factor)) $((y0 + (close_Y + close_H / 2) * factor)) click 1
  check "$name: the close button at its place ends the program" wait_until 20 e2e_gone "$pid"
}

at_scale 96dpi 96 1 1
at_scale 144dpi 144 1 2
at_scale 192dpi-1080p 192 1 2
big_screen || exit 1
at_scale 192dpi-2160p 192 2 2
e2e_finish
