#!/usr/bin/env bash
# The program's own options: --help and --version print and exit 0 without a
# display and without touching the desktop or the applications menu, also
# when the user's launcher.ini is a FIFO.
# Usage: command_line_test.sh PROGRAM BUILT_IN_LOGIN_URL
set -u
program=$1
built_in_url=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share XDG_CONFIG_DIRS=$tmp/xdg
mkdir -p "$HOME/Desktop"
unset DISPLAY WAYLAND_DISPLAY VELNARIQUORLETH_LOGIN_URL
failures=0
check() {  # check WHAT COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

"$program" --help >"$tmp/help" 2>"$tmp/help.err"
check "--help exits 0" test $? -eq 0
check "--help prints the usage" grep -q '^Usage: velnariquorleth' "$tmp/help"
check "--help names the login page's settings" grep -q 'VELNARIQUORLETH_LOGIN_URL' "$tmp/help"
check "--help says which login page a start would show" grep -qxF "A start now would show $built_in_url" "$tmp/help"
check "--help writes nothing on stderr" test ! -s "$tmp/help.err"

# A FIFO for the user's launcher.ini is not waited on: one line, and the next
# place answers (here the built-in page).
ini=$XDG_CONFIG_HOME/velnariquorleth/launcher.ini
mkdir -p "$(dirname "$ini")" && mkfifo "$ini"
timeout 20 "$program" --help >"$tmp/fifo" 2>"$tmp/fifo.err"
check "--help with a FIFO for launcher.ini exits 0 without waiting on it" test $? -eq 0
check "and says so in one line" \
  eval '[ "$(wc -l <"$tmp/fifo.err")" = 1 ] && grep -qxF "velnariquorleth: cannot read $ini: not a regular file" "$tmp/fifo.err"'
check "and takes the next place" grep -qxF "A start now would show $built_in_url" "$tmp/fifo"
rm -r "$XDG_CONFIG_HOME"

"$program" --version >"$tmp/version" 2>&1
check "--version exits 0" test $? -eq 0
check "--version prints the version" grep -Eqx 'velnariquorleth [0-9]+\.[0-9]+\.[0-9]+' "$tmp/version"

# An option after another argument still counts; the first one wins.
"$program" cc --version --help >"$tmp/both" 2>&1
check "cc --version --help prints the version" grep -Eqx 'velnariquorleth [0-9.]+' "$tmp/both"

check "--help and --version write no log" test ! -e "$HOME/.local/state"

# Anything else starts the launcher, which needs a display; what it says is
# in the player's log too, after the line of its start.
"$program" --no-such-option >"$tmp/other" 2>&1
check "another option starts the launcher" grep -q 'cannot open the X display' "$tmp/other"
log=$HOME/.local/state/velnariquorleth/launcher.log
stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z'
check "the player's log has its start and its line" \
  eval '[ "$(sed -E "s/^$stamp //" "$log")" = "velnariquorleth $(sed -n "s/^velnariquorleth //p" "$tmp/version") started"$'"'"'\n'"'"'"cannot open the X display (unset)" ]' ||
  cat "$log"

check "the desktop and the menu are untouched" test -z "$(find "$HOME" -type f ! -path "$log")"
((failures == 0))
