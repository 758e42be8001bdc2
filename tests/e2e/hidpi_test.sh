#!/usr/bin/env bash
# The launcher on a screen of scale 2 (Xvfb at 3840 x 2160, GDK_SCALE=2): the
# window twice the size of the one at scale 1, every pixel of its artwork
# two by two device pixels of the same colour, the same shape, and its
# caption buttons where they are drawn.
# Usage: hidpi_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: hidpi_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_require
E2E_SCREEN=3840x2160x24
e2e_start_desktop || exit 1
e2e_start_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

# The login view in the launcher, and its login button (layer pixels).
VIEW="557 334 590 408"
LOGIN_BUTTON_X=$((557 + 416)) LOGIN_BUTTON_Y=$((334 + 257))
MINIMISE_X=$((1108 + 15)) MINIMISE_Y=$((254 + 14))
ART_X=300 ART_Y=600

pid='' wid=''
# start_at_scale N: the launcher with GDK_SCALE=N (1: none given), its
# login page drawn; sets X Y WIDTH HEIGHT.
start_at_scale() {
  local scale=$1 err=$e2e_tmp/launcher-$1.err
  xdotool mousemove 3 3  # no button under the pointer looks hot
  if [ "$scale" = 1 ]; then
    (cd "$e2e_tmp" && VELNARIQUORLETH_TRACE_PAINT=1 exec env -u GDK_SCALE "$program" cc) >/dev/null 2>"$err" &
  else
    (cd "$e2e_tmp" && GDK_SCALE=$scale VELNARIQUORLETH_TRACE_PAINT=1 exec "$program" cc) >/dev/null 2>"$err" &
  fi
  pid=$!
  e2e_pids+=("$pid")
  find_it() { wid=$(xdotool search --onlyvisible --pid "$pid" --name '^VelnariQuorleth$' 2>/dev/null | head -n1); [ -n "$wid" ]; }
  painted() { grep -q '^velnariquorleth: first paint "VelnariQuorleth"' "$err"; }
  if ! wait_until 60 find_it || ! wait_until 30 painted; then
    echo "FAILED: the launcher's window did not appear at scale $scale"
    tail -n 20 "$err"
    return 1
  fi
  e2e_geometry "$wid"
  gold() {
    local c r g b
    c=$(e2e_colours $((X + LOGIN_BUTTON_X * scale)) $((Y + LOGIN_BUTTON_Y * scale)) 1 1)
    IFS=, read -r r g b <<<"$c"
    ((r > 180 && g > 110 && b < r / 2))
  }
  wait_until 60 gold || { echo "FAILED: no login page at scale $scale"; return 1; }
}
capture() {  # capture FILE: the window's rectangle
  import -silent -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -depth 8 "$1" 2>/dev/null
}
end_launcher() {
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool key alt+F4
  wait_until 20 e2e_gone "$pid"
}

start_at_scale 1 || exit 1
W1=$WIDTH H1=$HEIGHT
capture "$e2e_tmp/one.ppm"
check "the launcher ends at scale 1" end_launcher

start_at_scale 2 || exit 1
check "at scale 2 the window is twice the size (${WIDTH}x$HEIGHT, ${W1}x$H1 at scale 1)" \
  test "$WIDTH x $HEIGHT" = "$((2 * W1)) x $((2 * H1))"
capture "$e2e_tmp/two.ppm"
convert "$e2e_tmp/two.ppm" "$artifacts/hidpi-launcher.png" 2>/dev/null
check "the same shape, each pixel of the artwork two by two" \
  python3 "$here/scaled_compare.py" "$e2e_tmp/one.ppm" "$e2e_tmp/two.ppm" 2 "$E2E_ROOT_RGB" $VIEW
e2e_screenshot "$artifacts/hidpi-desktop.png"

xdotool mousemove $((X + 2 * MINIMISE_X)) $((Y + 2 * MINIMISE_Y)) click 1
check "a click on the minimise button minimises" wait_until 10 e2e_iconic "$wid"
xdotool windowactivate "$wid" 2>/dev/null
check "the taskbar restores it" wait_until 10 e2e_viewable "$wid"
check "restored at its place" wait_until 10 e2e_at "$wid" "$X" "$Y"
check "and drawn" wait_until 10 e2e_pixel_is_not $((X + 2 * ART_X)) $((Y + 2 * ART_Y)) "$E2E_ROOT_RGB"
check "the launcher ends at scale 2" end_launcher

e2e_finish
