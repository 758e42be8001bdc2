#!/usr/bin/env bash
# The GTK host on a real desktop, through the small program host_smoke: its
# window's pixels and shape, taskbar entry, keys, the move loop, the popup
# menu, the message box, the tray icon, a URL opened with the desktop's
# handler, and the system close.
# Usage: host_test.sh path/to/host_smoke
set -u
program=${1:?usage: host_test.sh HOST_SMOKE}
source "$(dirname "$0")/desktop.sh"
e2e_require
e2e_start_desktop || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

# The desktop's handler of http URLs, as GIO finds it: a desktop entry and
# the user's default. It writes down its argument and whether GDK_SCALE
# reached it. An xdg-open on the path says if anyone used that instead.
opened=$e2e_tmp/opened
mkdir -p "$e2e_tmp/bin" "$XDG_DATA_HOME/applications"
cat >"$e2e_tmp/bin/record-url" <<EOF
#!/bin/sh
printf '%s GDK_SCALE=%s\\n' "\$1" "\${GDK_SCALE-unset}" >>"$opened"
EOF
cat >"$e2e_tmp/bin/xdg-open" <<EOF
#!/bin/sh
echo xdg-open >>"$opened"
EOF
chmod +x "$e2e_tmp/bin/record-url" "$e2e_tmp/bin/xdg-open"
printf '[Desktop Entry]\nType=Application\nName=URL recorder\nExec=%s %%u\nMimeType=x-scheme-handler/http;\nNoDisplay=true\n' \
  "$e2e_tmp/bin/record-url" >"$XDG_DATA_HOME/applications/url-recorder.desktop"
printf '[Default Applications]\nx-scheme-handler/http=url-recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

out=$e2e_tmp/out.txt
PATH="$e2e_tmp/bin:$PATH" env -u GDK_SCALE "$program" 200 150 >"$out" 2>"$e2e_tmp/err.txt" &
pid=$!
e2e_pids+=("$pid")
said() { grep -qx "$1" "$out"; }

wid=
find_it() { wid=$(e2e_find_window HostSmoke); [ -n "$wid" ]; }
wait_until 30 find_it || { echo "FAILED: no window"; cat "$e2e_tmp/err.txt"; exit 1; }

blue=51,102,204
red=238,34,17
check "window at the layer's rectangle" wait_until 10 e2e_at "$wid" 200 150
e2e_geometry "$wid"
check "window has the layer's size" test "$WIDTH x $HEIGHT" = "400 x 300"
check "title" test "$(e2e_title "$wid")" = HostSmoke
check "taskbar entry" wait_until 10 e2e_has_taskbar_entry "$wid"
check "surface shown in its own colours" wait_until 10 e2e_pixel_is 250 200 "$red"
check "surface inside the shape" e2e_area_is 200 160 400 140 "$(printf '%s\n' "$blue" "$red" | sort)"
check "outside the shape the desktop shows" e2e_area_is 200 150 400 10 "$E2E_ROOT_RGB"
e2e_screenshot "$artifacts/host-shown.png"

# Keys, in order, to the layer's focus window (VK codes).
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key Return Escape a F5 Left
check "keys arrive as virtual keys" wait_until 10 eval 'grep "^key" "$out" | tr "\n" " " | grep -q "key 13 key 27 key 65 key 116 key 37 "'

# The move loop follows the pointer's travel, also past the window's edge.
xdotool mousemove 400 300 mousedown 1
wait_until 10 said press
xdotool mousemove_relative 60 40 mousemove_relative 300 200 mouseup 1
check "drag moves the window by the pointer's travel" wait_until 10 e2e_at "$wid" 560 390
check "move loop ended with the button" wait_until 10 said "moved 560 390"
check "surface moved with the window" wait_until 10 e2e_pixel_is 610 440 "$red"

# A press outside the shape is not the window's.
before=$(grep -c press "$out")
xdotool mousemove 700 392 click 1
xdotool mousemove 700 500 click 3
check "right press opens the popup menu" wait_until 10 e2e_pixel_is_not 730 512 "$blue"
check "press outside the shape did not reach the window" test "$(grep -c press "$out")" = "$before"
e2e_screenshot "$artifacts/host-menu.png"
xdotool key Down Down Return
check "menu returns the chosen item" wait_until 10 said "menu 102"
xdotool mousemove 700 500 click 3
wait_until 10 e2e_pixel_is_not 730 512 "$blue"
xdotool key Escape
check "dismissed menu returns 0" wait_until 10 said "menu 0"

# The message box: Enter takes the first button, Alt+N the second.
box=
find_box() { box=$(xdotool search --onlyvisible --name '^HostSmoke$' | grep -vx "$wid" | head -n1); [ -n "$box" ]; }
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key m
check "message box opens" wait_until 10 find_box
e2e_screenshot "$artifacts/host-box.png"
xdotool key --window "$box" Return 2>/dev/null || xdotool key Return
check "Enter answers yes" wait_until 10 said "box 6"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key m
wait_until 10 find_box
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key alt+n
check "Alt+N answers no" wait_until 10 said "box 7"

# The tray icon: presses are posted as the callback message.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key t
check "tray icon added to the XEmbed tray" wait_until 10 said "tray added xembed"
icon=
find_icon() {
  local w
  for w in $(xdotool search --onlyvisible --class host_smoke 2>/dev/null); do
    [ "$w" = "$wid" ] && continue
    e2e_geometry "$w" || continue
    if ((Y > 1000 && WIDTH <= 64)); then icon=$w; return 0; fi
  done
  return 1
}
check "tray icon embedded in the taskbar" wait_until 10 find_icon
if [ -n "$icon" ]; then
  e2e_geometry "$icon"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  check "left press on the tray icon" wait_until 10 said "tray 1 513"
  xdotool click 3
  check "right press on the tray icon" wait_until 10 said "tray 1 516"
fi
e2e_screenshot "$artifacts/host-tray.png"

# A URL goes to the desktop's handler through GIO, with our environment as
# it was given (no GDK_SCALE of ours).
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key u
check "ShellExecuteA reports the URL opened" wait_until 10 said "opened 1"
check "the desktop's handler got it, without GDK_SCALE" \
  wait_until 10 grep -qxF "http://127.0.0.1:8765/from-host?a=1&b=two%20words GDK_SCALE=unset" "$opened"
check "and nobody ran xdg-open" eval '! grep -qx xdg-open "$opened"'

# The system's close ends the program.
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key alt+F4
check "Alt+F4 closes the window" wait_until 15 said destroyed
check "program ended" wait_until 15 e2e_gone "$pid"

e2e_finish
