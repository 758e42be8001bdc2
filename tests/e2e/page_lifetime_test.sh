#!/usr/bin/env bash
# How long a page runs, on a real desktop, each part with a launcher of its
# own:
# - the game page runs once: in the game window, not also in the login view
#   that handed it over (whose copy would keep a second session of the
#   player's going); the site sees the game page asked for twice, and after
#   the return to the login page no copy runs at all;
# - a page that spins in its script ends with its view, and none outlives
#   the launcher (WebKit's own watchdog would let it spin for seconds more).
# Usage: page_lifetime_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: page_lifetime_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl pgrep
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

faults() { curl -sf -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__faults?$1"; }
end_launcher() {
  [ -n "$launcher_pid" ] && e2e_alive "$launcher_pid" || return 0
  kill "$launcher_pid" 2>/dev/null
  wait_until 20 e2e_gone "$launcher_pid"
}
fresh_launcher() {
  end_launcher
  start_launcher "$program"
}

# ==== The game page runs once.
# Each running copy of the game page says so twice a second, under a name
# of its own.
running_copies() { e2e_log_since_mark | sed -n 's|.* GET /game/running?copy=\([a-z0-9]*\) 200$|\1|p' | sort -u; }
pings() { e2e_log_since_mark | grep -c "GET /game/running?copy=$1 200"; }
faults "login=form&game=running"
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "once: the game page opens" visit runner 2
asked=$(e2e_log_since_mark | grep -c "GET /game?server_id=2 200")
check "once: the site saw the game page asked for twice (the login view's, stopped, and the game window's)" \
  test "$asked" = 2
check "once: a copy runs" wait_until 20 eval '[ -n "$(running_copies)" ]'
e2e_log_mark
check "once: it runs on" wait_until 20 eval '[ "$(running_copies | wc -l)" -ge 1 ] && (($(pings "$(running_copies | head -n1)") >= 8))'
check "once: and it is the only copy that runs" test "$(running_copies | wc -l)" = 1
click_close
check "once: close and Yes bring the launcher back" answer_box y
check "once: on the login page" wait_until 20 login_page_shown
e2e_log_mark
check "once: logging in again reaches the lobby" login runner
check "once: no copy of the game page runs any more" test -z "$(running_copies)"
end_launcher

# ==== A spinning page ends with its view, and with the launcher.
web_processes() { pgrep -P "$launcher_pid" -x WebKitWebProces; }
# The web processes that stay runnable through a second: their state, not
# their processor time, which a loaded machine may not give them.
spinning_processes() {
  local pid sample runnable
  for pid in $(web_processes); do
    runnable=0
    for sample in 1 2 3 4 5 6 7 8 9 10; do
      [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = R ] && runnable=$((runnable + 1))
      sleep 0.1
    done
    ((runnable >= 9)) && echo "$pid"
  done
}
SPINNER=
spinning_web_process() {  # sets SPINNER, and SPINNERS (how many spin)
  local spinning
  spinning=$(spinning_processes)
  SPINNERS=$(wc -w <<<"$spinning")
  SPINNER=$(head -n1 <<<"$spinning")
  [ -n "$SPINNER" ]
}
spinner_gone() { e2e_gone "$SPINNER"; }

faults "login=form&game=loop"
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "spinning game: the game page opens" visit spinner 3
check "spinning game: its web process spins" wait_until 20 spinning_web_process
check "spinning game: only that one (the login view kept no copy)" test "$SPINNERS" = 1
click_close
check "spinning game: close and Yes bring the launcher back" answer_box y
check "spinning game: its web process ends with the game view, at once" wait_until 3 spinner_gone
end_launcher

faults "login=loop&game=normal"
fresh_launcher || exit 1
check "spinning login page: it is shown" wait_until 60 login_page_shown
check "spinning login page: its web process spins" wait_until 20 spinning_web_process
ours=$(web_processes)
e2e_box LauncherClose CLOSE
xdotool mousemove $((LX + CLOSE_X + CLOSE_W / 2)) $((LY + CLOSE_Y + CLOSE_H / 2)) click 1
check "spinning login page: the launcher's close button ends it" wait_until 20 e2e_gone "$launcher_pid"
all_gone() { local pid; for pid in $ours; do e2e_gone "$pid" || return 1; done; }
check "spinning login page: no web process of the launcher's outlives it" wait_until 3 all_gone
faults reset=1

e2e_finish
