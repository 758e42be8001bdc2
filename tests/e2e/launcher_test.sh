#!/usr/bin/env bash
# The launcher on a real desktop: its window, title and taskbar entry, the cut
# of its mask, Enter and Escape, dragging, minimise and restore, Alt+F4.
# Usage: launcher_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: launcher_test.sh VELNARIQUORLETH}
source "$(dirname "$0")/desktop.sh"
e2e_require flock
e2e_start_desktop || exit 1
e2e_start_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

# Another process holds the named event's file locked: the launcher starts
# all the same, in its usual time.
events=$XDG_RUNTIME_DIR/velnariquorleth-objects-$(id -u)
mkdir -m 700 -p "$events"
(exec 9>"$events/event-VelnariQuorleth" && flock -x 9 && exec sleep 600) &
e2e_pids+=($!)
wait_until 10 eval '! flock -n -s "$events/event-VelnariQuorleth" true' || { echo "FAILED: could not hold the lock"; exit 1; }

# "cc" as the desktop shortcut passes it: no shortcut is written.
err=$e2e_tmp/launcher.err
(cd "$e2e_tmp" && VELNARIQUORLETH_TRACE_PAINT=1 exec "$program" cc) >"$e2e_tmp/launcher.out" 2>"$err" &
pid=$!
e2e_pids+=("$pid")

wid=
find_it() { wid=$(e2e_find_window VelnariQuorleth); [ -n "$wid" ]; }
painted() { grep -q '^velnariquorleth: first paint "VelnariQuorleth"' "$err"; }
if ! wait_until 60 find_it || ! wait_until 30 painted; then
  echo "FAILED: the launcher's window did not appear"
  tail -n 20 "$err"
  exit 1
fi
e2e_geometry "$wid"
x0=$X y0=$Y
echo "launcher at $x0,$y0 size ${WIDTH}x$HEIGHT"

check "title" test "$(e2e_title "$wid")" = VelnariQuorleth
check "taskbar entry" wait_until 10 e2e_has_taskbar_entry "$wid"
# Artwork that is not the desktop, and the mask's cut-away top row that is.
art_x=$((x0 + 300)) art_y=$((y0 + 600))
check "artwork painted" wait_until 10 e2e_pixel_is_not "$art_x" "$art_y" "$E2E_ROOT_RGB"
edge_x=$((x0 + 30)) edge_y=$((y0 + 400))  # the frame's left edge: the desktop after the drag
check "frame painted" e2e_pixel_is_not "$edge_x" "$edge_y" "$E2E_ROOT_RGB"
row_w=$((WIDTH < 1920 - x0 ? WIDTH : 1920 - x0))
check "outside the mask the desktop shows" wait_until 10 e2e_area_is "$x0" "$y0" "$row_w" 1 "$E2E_ROOT_RGB"
e2e_screenshot "$artifacts/launcher-shown.png"

# Neither key closes the launcher; the drag that follows shows they were taken.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key Return Escape Return Escape

# A drag on the artwork moves the window by the pointer's travel.
xdotool mousemove "$art_x" "$art_y" mousedown 1
xdotool mousemove_relative 40 30 mousemove_relative 110 70 mouseup 1
check "drag moves the window by the pointer's travel" wait_until 10 e2e_at "$wid" $((x0 + 150)) $((y0 + 100))
check "Enter and Escape leave it open" e2e_alive "$pid"
check "artwork moved with the window" wait_until 10 e2e_pixel_is_not $((art_x + 150)) $((art_y + 100)) "$E2E_ROOT_RGB"
check "old place shows the desktop" wait_until 10 e2e_pixel_is "$edge_x" "$edge_y" "$E2E_ROOT_RGB"
e2e_screenshot "$artifacts/launcher-dragged.png"
x0=$((x0 + 150)) y0=$((y0 + 100))

# Minimise with its own button, restore from the taskbar; then both ways
# through the window manager.
xdotool mousemove $((x0 + 1108 + 15)) $((y0 + 254 + 14)) click 1
check "minimise button iconifies the window" wait_until 10 e2e_iconic "$wid"
check "minimised window keeps its taskbar entry" e2e_has_taskbar_entry "$wid"
xdotool windowactivate "$wid" 2>/dev/null
check "taskbar restores it" wait_until 10 e2e_viewable "$wid"
check "restored in place" wait_until 10 e2e_at "$wid" "$x0" "$y0"
check "restored artwork painted" wait_until 10 e2e_pixel_is_not $((x0 + 300)) $((y0 + 600)) "$E2E_ROOT_RGB"
xdotool windowminimize "$wid"
check "window manager iconifies it" wait_until 10 e2e_iconic "$wid"
xdotool windowactivate "$wid" 2>/dev/null
check "and restores it" wait_until 10 e2e_viewable "$wid"
e2e_screenshot "$artifacts/launcher-restored.png"

# Alt+F4 ends the process.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key alt+F4
check "Alt+F4 ends the process" wait_until 20 e2e_gone "$pid"

e2e_finish
