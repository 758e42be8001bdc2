#!/usr/bin/env bash
# The launcher on Windows (under Wine, on tests/windows/run-under-wine's
# desktop): its window and shape, the artwork and the caption buttons, the
# shortcut a start without arguments writes, minimise, and close.
# Usage: launcher_test.sh path/to/velnariquorleth.exe
set -u
program=${1:?usage: launcher_test.sh VELNARIQUORLETH.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
desktop=$HOME/Desktop
rm -f "$desktop/VelnariQuorleth.lnk"

# The pointer away from the window, as a player's would be.
xdotool mousemove 1900 1000
start_launcher "$program"
echo "launcher at $x0,$y0 size ${WIDTH}x$HEIGHT"
check "title" test "$(e2e_title "$wid")" = VelnariQuorleth
check "taskbar entry" wait_until 10 e2e_has_taskbar_entry "$wid"
check "the window is as large as its artwork" test "${WIDTH}x$HEIGHT" = 1223x869
check "the whole window is on the screen" test $((x0 >= 0 && y0 >= 0 && x0 + WIDTH <= 1920 && y0 + HEIGHT <= 1080)) = 1
check "artwork painted" wait_until 10 e2e_pixel_is_not $((x0 + 300)) $((y0 + 600)) "$root_rgb"

check "the shape, the artwork and the caption buttons are what the player sees" wait_until 20 shape_matches ||
  cat "$e2e_tmp/shape.txt"

# A press on the artwork and a move drag the window by the pointer's travel;
# the pointer passing over it before drags nothing.
xdotool mousemove $((x0 + 300)) $((y0 + 600)) sleep 0.3 mousemove $((x0 + 320)) $((y0 + 610)) sleep 0.3
check "hovering moves nothing" e2e_at "$wid" "$x0" "$y0"
check "a drag moves the window by the pointer's travel" drag_window "$wid" $((x0 + 320)) $((y0 + 610)) 150 100 ||
  { e2e_geometry "$wid"; echo "  it is at $X,$Y, was at $x0,$y0"; }
xdotool mousemove 1900 1000
e2e_geometry "$wid"
x0=$X y0=$Y
check "the artwork moved with it" wait_until 20 shape_matches || cat "$e2e_tmp/shape.txt"

check "a start without arguments writes the shortcut" wait_until 20 test -s "$desktop/VelnariQuorleth.lnk"
if command -v lnkinfo >/dev/null; then
  lnkinfo "$desktop/VelnariQuorleth.lnk" >"$e2e_tmp/lnk.txt" 2>&1
  exe_name=$(basename "$program")
  check "the shortcut starts the program" grep -qi "Local path.*\\\\$exe_name\$" "$e2e_tmp/lnk.txt" ||
    cat "$e2e_tmp/lnk.txt"
  check "with the argument cc" grep -q "Command line arguments.*: cc\$" "$e2e_tmp/lnk.txt" || cat "$e2e_tmp/lnk.txt"
else
  e2e_skip "lnkinfo is not installed (scripts/bootstrap installs it)"
fi

# Minimise from the button, back from the taskbar, close from the button.
xdotool mousemove $((x0 + minimise_X + minimise_W / 2)) $((y0 + minimise_Y + minimise_H / 2)) click 1
check "minimise minimises" wait_until 10 e2e_iconic "$wid"
xdotool windowactivate "$wid" 2>/dev/null || xdotool windowmap "$wid"
check "restored from the taskbar, unchanged" wait_until 20 shape_matches || cat "$e2e_tmp/shape.txt"
click_close
check "close ends the process" wait_until 20 e2e_gone "$pid"

# The shortcut's own start ("cc") leaves the desktop alone.
rm -f "$desktop/VelnariQuorleth.lnk"
start_launcher "$program" cc
check "a start with cc shows the launcher" wait_until 20 shape_matches || cat "$e2e_tmp/shape.txt"
check "and writes no shortcut" test ! -e "$desktop/VelnariQuorleth.lnk"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key alt+F4
check "Alt+F4 ends the process" wait_until 20 e2e_gone "$pid"
wine_settles
e2e_finish
