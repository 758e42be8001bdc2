#!/usr/bin/env bash
# The desktop shortcut on a real desktop: a start without arguments writes
# VelnariQuorleth.lnk and beside it VelnariQuorleth.desktop, executable and
# valid, which started as desktops start it (through GIO) runs the launcher
# with cc; that start writes neither file again.
# Usage: shortcut_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: shortcut_test.sh VELNARIQUORLETH}
source "$(dirname "$0")/desktop.sh"
e2e_require desktop-file-validate gio
e2e_start_desktop || exit 1
e2e_start_site || exit 1
real=$(realpath "$program")

launcher_window() {  # launcher_window PID: its visible window, if any
  xdotool search --onlyvisible --pid "$1" --name '^VelnariQuorleth$' 2>/dev/null | head -n1
}
(cd "$e2e_tmp" && exec env -u GDK_SCALE "$program") >/dev/null 2>"$e2e_tmp/first.err" &
first=$!
e2e_pids+=("$first")
wait_until 60 eval '[ -n "$(launcher_window "$first")" ]' || { echo "FAILED: no launcher"; tail "$e2e_tmp/first.err"; exit 1; }

link=$HOME/Desktop/VelnariQuorleth.lnk
entry=$HOME/Desktop/VelnariQuorleth.desktop
check "the shell link is on the desktop" test -s "$link"
check "and the desktop entry beside it" test -s "$entry"
check "which is executable" test -x "$entry"
problems=$(desktop-file-validate "$entry" 2>&1)
check "and valid${problems:+: $problems}" eval 'desktop-file-validate "$entry" >/dev/null 2>&1 && [ -z "$problems" ]'
check "it runs this program with cc" grep -qxF "Exec=$real cc" "$entry"
icon=$(sed -n 's/^Icon=//p' "$entry")
check "with the program's icon ($icon)" eval '[ "${icon#/}" != "$icon" ] && [ "$(head -c 4 "$icon" | od -An -c | tr -d " ")" = "211PNG" ]'
written=$(stat -c %Y.%i "$entry")
end_launcher() {  # end_launcher PID
  xdotool windowactivate --sync "$(launcher_window "$1")" 2>/dev/null
  xdotool key alt+F4
  wait_until 20 e2e_gone "$1"
}
check "the first launcher ends" end_launcher "$first"

# A double-click in a file manager: GIO starts the entry.
gio launch "$entry" 2>"$e2e_tmp/gio.err"
second=
started_with_cc() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$real" ] || continue
    [ "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)" = "$real cc " ] || continue
    second=${p#/proc/}
    return 0
  done
  return 1
}
check "starting the entry runs the launcher with cc" wait_until 20 started_with_cc
if [ -n "$second" ]; then
  e2e_pids+=("$second")
  check "whose window appears" wait_until 60 eval '[ -n "$(launcher_window "$second")" ]'
  check "a start with cc leaves the entry as it was" test "$(stat -c %Y.%i "$entry")" = "$written"
  check "it ends with Alt+F4" end_launcher "$second"
fi

e2e_finish
