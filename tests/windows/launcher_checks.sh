# Sourced, after tests/e2e/desktop.sh, by the Windows tests that start the
# launcher on tests/windows/run-under-wine's desktop: starting it, and
# comparing what the screen shows of it with its artwork.
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "FAILED: run under tests/windows/run-under-wine"; exit 1; }
windows_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_rgb=$(printf '%d,%d,%d' "0x${WINDOWS_DESKTOP_ROOT_COLOUR:1:2}" "0x${WINDOWS_DESKTOP_ROOT_COLOUR:3:2}" "0x${WINDOWS_DESKTOP_ROOT_COLOUR:5:2}")
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
e2e_box LoginView view
e2e_box LauncherMinimize minimise
e2e_box LauncherClose close

# start_launcher PROGRAM [ARGUMENTS]: the program under Wine (a Windows path
# starts it as the shell would, from where it is installed); sets pid, wid,
# the window's place x0 y0 and its size WIDTH HEIGHT.
start_launcher() {
  local program=$1
  shift
  wine "$program" "$@" >"$e2e_tmp/launcher.out" 2>"$e2e_tmp/launcher.err" &
  pid=$!
  e2e_pids+=("$pid")
  wid=
  find_it() { wid=$(e2e_find_window VelnariQuorleth); [ -n "$wid" ]; }
  if ! wait_until 60 find_it; then
    echo "FAILED: the launcher's window did not appear"
    tail -n 20 "$e2e_tmp/launcher.err"
    exit 1
  fi
  e2e_geometry "$wid"
  x0=$X y0=$Y
}

# The launcher at x0 y0 shows its shape, artwork and caption buttons (the
# screenshot stays in the artifacts; the mismatches go to $e2e_tmp/shape.txt).
shape_matches() {
  e2e_screenshot "$artifacts/launcher.png"
  python3 "$windows_tests/artwork_check.py" "$artifacts/launcher.png" "$x0" "$y0" "$root_rgb" "$windows_tests/../../res" \
    "$minimise_X,$minimise_Y,$minimise_W,$minimise_H" "$close_X,$close_Y,$close_W,$close_H" \
    "skip:$view_X,$view_Y,$view_W,$view_H" >"$e2e_tmp/shape.txt"
}

# A click on the launcher's close button.
click_close() {
  xdotool mousemove $((x0 + close_X + close_W / 2)) $((y0 + close_Y + close_H / 2)) click 1
}

# Waits until Wine's own processes (its server, desktop and services, which the
# test's first Wine call starts when the prefix was idle) have ended, as they
# do a few seconds after the last program: none of them outlives the test.
wine_settles() { timeout 60 wineserver -w; }

# drag_window WID X Y DX DY: the pointer comes to X,Y, the first button goes
# down there, the pointer drags by DX,DY and the button comes up; true once
# the window has followed the pointer's travel by DX,DY. The move loop starts
# some time after the press (the pointer's travel before it is lost) and from
# the place of the last input the program took, which on a loaded machine
# may be the pointer's place before: so the pointer first nudges the window
# until it follows, and the travel counts from there. Each wait is at most
# ten seconds.
drag_window() {
  local wid=$1 x=$2 y=$3 dx=$4 dy=$5 wx wy px py arrived=1
  e2e_geometry "$wid" || return 1
  wx=$X wy=$Y px=$x py=$y
  drag_started() {
    px=$((px + 1)) py=$((py + 1))
    xdotool mousemove "$px" "$py"
    e2e_geometry "$wid" && { [ "$X" != "$wx" ] || [ "$Y" != "$wy" ]; }
  }
  drag_arrived() {
    xdotool mousemove $((px + dx + 1)) $((py + dy)) mousemove $((px + dx)) $((py + dy))
    e2e_at "$wid" $((wx + dx)) $((wy + dy))
  }
  xdotool mousemove $((x - 20)) $((y - 10)) sleep 0.3 mousemove "$x" "$y" sleep 0.3 mousedown 1
  # Still from one look to the next: the window has caught up with the nudge.
  drag_settled() {
    local before="$X,$Y"
    e2e_geometry "$wid" && [ "$X,$Y" = "$before" ]
  }
  if wait_until 10 drag_started && wait_until 10 drag_settled; then
    wx=$X wy=$Y
    wait_until 10 drag_arrived && arrived=0
  fi
  xdotool mouseup 1
  return $arrived
}
