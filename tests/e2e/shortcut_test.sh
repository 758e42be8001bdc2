#!/usr/bin/env bash
# The desktop shortcut on a real desktop: a start without arguments writes
# VelnariQuorleth.lnk and beside it VelnariQuorleth.desktop, executable and
# valid, which started as desktops start it (through GIO) runs the launcher
# with cc; that start writes neither file again. Installed where its path
# cannot stand exactly in an entry, the program gets no entries (and where
# it has no UTF-16 name, no shortcut either). Odd files another program left
# (user-dirs.dirs a FIFO or a link to /dev/zero, a folder in the shortcut's
# place) hold no start and end none: one line each says what was not read.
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

# ---- Careless install paths: the program copied where its path is not
# UTF-8, holds backslashes that lead out of its folder once taken for
# separators, or holds a "%" (which GIO looks up before expanding). Neither
# the menu nor the desktop gets an entry that GIO would start, so a program
# planted where such a path leads never runs.
install=$e2e_tmp/install
planted_ran=$e2e_tmp/planted-ran
plant() {  # plant PATH: a program there that leaves a mark when run
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\necho "$0" >>"%s"\n' "$planted_ran" >"$1"
  chmod +x "$1"
}
menu_entry=$XDG_DATA_HOME/applications/velnariquorleth.desktop
careless_install() {  # careless_install NAME FOLDER [PLANTED] [no-link]
  local name=$1 folder=$2 planted=${3:-} linked=${4:-link} copy pid
  mkdir -p "$folder"
  cp "$program" "$folder/velnariquorleth"
  cp "$(dirname "$program")/velnariquorleth-webkit.so" "$folder/"
  [ -n "$planted" ] && plant "$planted"
  rm -f "$HOME"/Desktop/* "$menu_entry" "$planted_ran"
  (cd "$e2e_tmp" && exec env -u GDK_SCALE "$folder/velnariquorleth") >/dev/null 2>"$e2e_tmp/$name.err" &
  pid=$!
  e2e_pids+=("$pid")
  check "$name: the launcher starts" wait_until 60 eval '[ -n "$(launcher_window "$pid")" ]' || return
  if [ "$linked" = link ]; then
    check "$name: its shortcut is on the desktop" test -s "$link"
  else
    check "$name: no shortcut names another path" test ! -e "$link"
  fi
  check "$name: but no entry beside it" test ! -e "$entry"
  check "$name: nor in the menu" test ! -e "$menu_entry"
  check "$name: it ends" end_launcher "$pid"
  # An entry that should not be there, started as a desktop starts it.
  for copy in "$entry" "$menu_entry"; do
    [ -e "$copy" ] || continue
    gio launch "$copy" 2>/dev/null
    check "$name: GIO starts nothing planted by $(basename "$copy")" eval '! wait_until 10 test -e "$planted_ran"'
  done
}
careless_install "not UTF-8" "$install/bad-"$'\xff' "$install/bad-"$'\xef\xbf\xbd'"/velnariquorleth" no-link
mkdir -p "$install/a/b/x"  # so that x/../.. leads somewhere
careless_install "backslashes" "$install/a/b/x\\..\\..\\evil" "$install/a/evil/velnariquorleth"
careless_install "a percent sign" "$install/100%"

# ---- Odd files another program left on the player's disk.
log=$HOME/.local/state/velnariquorleth/launcher.log
odd_start() {  # odd_start NAME FILE: a start without arguments that does not read FILE
  local name=$1 unread=$2 pid lines
  rm -f "$log"
  (cd "$e2e_tmp" && exec env -u GDK_SCALE "$program") >/dev/null 2>"$e2e_tmp/odd.err" &
  pid=$!
  e2e_pids+=("$pid")
  check "$name: the launcher starts" wait_until 30 eval '[ -n "$(launcher_window "$pid")" ]' || return
  lines=$(grep -c '^velnariquorleth: cannot read ' "$e2e_tmp/odd.err")
  check "$name: one line says it was not read ($(grep '^velnariquorleth: cannot read ' "$e2e_tmp/odd.err"))" \
    eval '[ "$lines" = 1 ] && grep -qF "velnariquorleth: cannot read $unread: " "$e2e_tmp/odd.err"'
  check "$name: and the player's log has it" grep -qF "Z cannot read $unread: " "$log"
  check "$name: it ends" end_launcher "$pid"
}
dirs=$XDG_CONFIG_HOME/user-dirs.dirs
rm -f "$HOME"/Desktop/* "$dirs"
mkdir -p "$XDG_CONFIG_HOME"
mkfifo "$dirs"
odd_start "user-dirs.dirs a FIFO" "$dirs"
rm -f "$dirs"
ln -s /dev/zero "$dirs"
odd_start "user-dirs.dirs a link to /dev/zero" "$dirs"
rm -f "$dirs" "$HOME"/Desktop/*
mkdir "$link"
odd_start "a folder in the shortcut's place" "$link"
check "the folder stays" test -d "$link"

e2e_finish
