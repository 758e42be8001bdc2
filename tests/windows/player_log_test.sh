#!/usr/bin/env bash
# The player's log of the Windows program, under Wine: a program started with
# no standard error of its own leaves its lines in
# %LOCALAPPDATA%\VelnariQuorleth\launcher.log, each with its time: its start,
# a login page that cannot be loaded (without the ticket in its address), and
# a crash, which leaves its line and ends the program.
# Usage: player_log_test.sh VELNARIQUORLETH.EXE CRASH_PROCESS.EXE
set -u
program=${1:?usage: player_log_test.sh VELNARIQUORLETH.EXE CRASH_PROCESS.EXE}
crash=${2:?usage: player_log_test.sh VELNARIQUORLETH.EXE CRASH_PROCESS.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
local_appdata=$(winepath -u "$(wine cmd /c echo "%LOCALAPPDATA%" 2>/dev/null | tr -d '\r')")
log=$local_appdata/VelnariQuorleth/launcher.log
stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z'
rm -f "$log" "$log.1"
trap 'status=$?; rm -f "$log" "$log.1"; (exit $status); e2e_cleanup' EXIT

# A closed port, and a ticket the address carries.
export VELNARIQUORLETH_LOGIN_URL='http://127.0.0.1:9/wdlogin?ticket=s3cret'
xdotool mousemove 1900 1000
start_launcher "$program" cc
logged() { grep -Eq "^$stamp $1\$" "$log" 2>/dev/null; }
check "the log has the program's start" wait_until 20 logged "velnariquorleth [0-9.]+ started"
check "and the page it cannot load, without the ticket" \
  wait_until 30 logged "cannot load http://127\.0\.0\.1:9/wdlogin: .*"
check "no line holds the ticket" eval '! grep -q s3cret "$log"'
check "every line has its time" eval '! grep -Evq "^$stamp " "$log"'

wine "$crash" velnariquorleth.exe >"$e2e_tmp/crash.out" 2>&1
check "the crash was made" test $? = 0 || cat "$e2e_tmp/crash.out"
check "a crash leaves its line" wait_until 30 logged \
  "ended by an unhandled exception 0xC0000005 \(access violation\) at 0x0000000000000010"
check "and ends the program" wait_until 30 e2e_gone "$pid"
cp "$log" "$artifacts/launcher.log" 2>/dev/null
wine_settles
e2e_finish
