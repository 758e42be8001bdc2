#!/usr/bin/env bash
# The launcher under faults on a real desktop, each with a launcher of its
# own: the login server down at start and back, a login page held back, a
# page handing over a URL of 100,000 characters or with bytes that are not
# UTF-8, a game page looping for ever in script, and the engine's web process
# killed under the login page, under the game page, and (the game view's,
# started ahead) before the server is picked.
# Usage: faults_test.sh path/to/velnariquorleth
# FAULTS_KILLED_ROUNDS=N runs only the two killed-process roads, N times over
# (by hand, to catch what happens once in many rounds).
set -u
program=${1:?usage: faults_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl pgrep
e2e_start_desktop || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
if e2e_site_up; then
  e2e_skip "port $E2E_SITE_PORT is taken and no private network is available"
fi

# A fresh launcher's first page may take its web process a while to show on a
# loaded machine (a new home: no caches yet): a minute.

# The launcher's own artwork where the login view goes, while the view is
# still hidden.
ARTWORK_IN_VIEW="21,5,5" ARTWORK_POINT="300 200"

faults() { curl -sf -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__faults?$1"; }

# Ends the launcher of the part before, if it still runs.
end_launcher() {
  [ -n "$launcher_pid" ] && e2e_alive "$launcher_pid" || return 0
  kill "$launcher_pid" 2>/dev/null
  wait_until 20 e2e_gone "$launcher_pid"
}
fresh_launcher() {
  end_launcher
  start_launcher "$program"
}

# The launcher's minimise button iconifies it and the taskbar brings it back
# painted; a drag on its artwork moves it by the pointer's travel (LX and LY
# follow it).
# The launcher's window as it is now, by its process and its exact name (a
# search by name alone once found another launcher's window on its way out,
# or one of our untitled menus). Should it ever change, the X windows the
# launcher made and lost are shown.
current_launcher() {
  local now
  now=$(xdotool search --onlyvisible --pid "$launcher_pid" --name '^VelnariQuorleth$' 2>/dev/null |
    e2e_named_exactly VelnariQuorleth | head -n1)
  [ -n "$now" ] || return 1
  if [ "$now" != "$launcher" ]; then
    echo "note: the launcher's window is now $now (was $launcher); its X windows:"
    grep '^velnariquorleth: window ' "$e2e_tmp/launcher.err" | sed 's/^/    /'
  fi
  launcher=$now
}
launcher_minimises_and_restores() {
  current_launcher || return 1
  xdotool mousemove $((LX + E2E_MINIMISE_AT_X)) $((LY + E2E_MINIMISE_AT_Y)) click 1
  wait_until 10 e2e_iconic "$launcher" || return 1
  xdotool windowactivate "$launcher" 2>/dev/null
  wait_until 10 e2e_viewable "$launcher" && wait_until 10 e2e_at "$launcher" "$LX" "$LY" &&
    wait_until 10 e2e_pixel_is_not $((LX + 300)) $((LY + 600)) "$E2E_ROOT_RGB"
}
launcher_drags() {
  current_launcher || return 1
  xdotool mousemove $((LX + 300)) $((LY + 600)) mousedown 1
  xdotool mousemove_relative 30 20 mousemove_relative 50 30 mouseup 1
  wait_until 10 e2e_at "$launcher" $((LX + 80)) $((LY + 50)) || return 1
  LX=$((LX + 80)) LY=$((LY + 50))
}
alt_f4_ends_launcher() {
  current_launcher || return 1
  xdotool windowactivate --sync "$launcher" 2>/dev/null
  xdotool key alt+F4
  wait_until 20 e2e_gone "$launcher_pid"
}

# The engine's web processes under the launcher, one id a line.
web_processes() { pgrep -P "$launcher_pid" -x WebKitWebProces; }
# The first web process that stays runnable through a second (sets SPINNER):
# its state, not its processor time, which a loaded machine may not give it.
SPINNER=
spinning_web_process() {
  local pid sample runnable
  for pid in $(web_processes); do
    runnable=0
    for sample in 1 2 3 4 5 6 7 8 9 10; do
      [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = R ] && runnable=$((runnable + 1))
      sleep 0.1
    done
    if ((runnable >= 9)); then SPINNER=$pid; return 0; fi
  done
  return 1
}

# The game page's scene moves from one look to the next: its page is alive.
page_picture() { import -silent -window root -crop "$1" +repage -depth 8 rgb:- 2>/dev/null | md5sum; }
page_moving() {
  e2e_geometry "$game" || return 1
  local area="$((WIDTH - 40))x$((HEIGHT - TITLE_H - 40))+$((X + 20))+$((Y + TITLE_H + 20))" first
  first=$(page_picture "$area")
  sleep 0.3
  [ "$(page_picture "$area")" != "$first" ]
}

# Leaves the game by close and Yes, back to the launcher's login view.
# Thirty seconds: behind a looping game page the way back may wait for the
# engine to give up on the spinning web process, and longer on a loaded machine.
leave_game() {
  click_close
  answer_box y && wait_until 30 launcher_back
}

# The background of the launcher's own page for a page that cannot be shown.
FAULT_PAGE_RGB="29,33,39"

# Kills the view's web processes until the view stops bringing its page back
# and shows its own page instead; the budget is three reloads a minute, so
# that takes four deaths within a minute: more on a slow machine, where
# earlier deaths leave the minute before the fourth.
given_up() { e2e_pixel_is $(view_point 20 20) "$FAULT_PAGE_RGB"; }
reloaded_or_given_up() { given_up || e2e_logged "GET /[^ ]* 200"; }
killed_until_given_up() {
  local round pid
  for round in 1 2 3 4 5 6 7 8; do
    e2e_log_mark
    for pid in $(web_processes); do kill -KILL "$pid"; done
    wait_until 20 reloaded_or_given_up || return 1
    # A reload seen first may still end on the page of ours: look once more.
    wait_until 2 given_up && return 0
  done
  return 1
}

# ==== The web process dies under the login page.
killed_login_road() {
  check "killed login: a launcher starts" fresh_launcher || return 1
  check "killed login: the login page is shown" wait_until 60 login_page_shown
  login_processes=$(web_processes)
  check "killed login: the launcher has a web process" test -n "$login_processes"
  e2e_log_mark
  for pid in $login_processes; do kill -KILL "$pid"; done
  check "killed login: the view loads the login page again" wait_until 20 e2e_logged "GET /wdlogin 200"
  e2e_screenshot "$artifacts/faults-login-killed.png"
  e2e_log_mark
  check "killed login: logging in reaches the lobby" login revived
  check "killed login: a drag moves the launcher" launcher_drags
  check "killed login: the launcher minimises and restores" launcher_minimises_and_restores
  check "killed login: a page that keeps dying is given up with a page saying so" killed_until_given_up
  e2e_screenshot "$artifacts/faults-login-given-up.png"
  e2e_log_mark
  click_view 295 240  # its link, 重新加载, in the middle of the view
  check "killed login: the page's link loads the page again" wait_until 20 e2e_logged "GET /[^ ]* 200"
  check "killed login: and the page of ours gives way to it" wait_until 20 eval '! given_up'
  check "killed login: Alt+F4 ends the launcher" alt_f4_ends_launcher
}

# ==== The web process dies under the game page: only the game view's.
killed_game_road() {
  check "killed game: a launcher starts" fresh_launcher || return 1
  wait_until 60 login_page_shown
  before_game=$(web_processes)
  check "killed game: the game page opens" visit crash 6
  check "killed game: the page is alive" wait_until 10 page_moving
  game_processes=$(web_processes | grep -vxF "$before_game")
  check "killed game: the game view has a web process of its own" test -n "$game_processes"
  e2e_log_mark
  for pid in $game_processes; do kill -KILL "$pid"; done
  check "killed game: the view loads the game page again" \
    wait_until 20 e2e_logged "GET /game\?server_id=6 200 player=crash$"
  check "killed game: the page is alive again" wait_until 20 page_moving
  e2e_screenshot "$artifacts/faults-game-killed.png"
  initial_geometry
  check "killed game: the game window stays in its place" game_at "$GX" "$GY" "$GW" "$GH"
  e2e_log_mark
  check "killed game: close and Yes bring the launcher back" leave_game
  check "killed game: the login page is shown" wait_until 20 login_page_shown
  e2e_log_mark
  check "killed game: logging in reaches the lobby" login after-crash
  check "killed game: Alt+F4 ends the launcher" alt_f4_ends_launcher
}

# ==== The game view's web process, started ahead once the player uses the
# login page, dies before a server is picked: the game page still opens, in a
# process of its own, and the login view's process goes on.
killed_ahead_road() {
  local pid
  check "killed ahead: a launcher starts" fresh_launcher || return 1
  check "killed ahead: the login page is shown" wait_until 60 login_page_shown
  login_processes=$(web_processes)
  check "killed ahead: at rest the launcher has one web process" test "$(wc -w <<<"$login_processes")" = 1
  e2e_log_mark
  check "killed ahead: logging in reaches the lobby" login ahead
  ahead() { web_processes | grep -vxF "$login_processes"; }
  check "killed ahead: the game view's process has started ahead" wait_until 20 eval '[ -n "$(ahead)" ]'
  ahead_processes=$(ahead)
  for pid in $ahead_processes; do kill -KILL "$pid"; done
  ahead_gone() { for pid in $ahead_processes; do e2e_gone "$pid" || return 1; done; }
  wait_until 10 ahead_gone
  e2e_log_mark
  xdotool mousemove $(view_point $(server_at 3)) click 1
  check "killed ahead: a game window opens" wait_until 20 find_game
  check "killed ahead: the game page is asked for" wait_until 20 e2e_logged "GET /game\?server_id=3 200 player=ahead$"
  check "killed ahead: and drawn" wait_until 60 page_shown
  game_processes=$(web_processes | grep -vxF "$login_processes")
  check "killed ahead: the game view has a web process of its own" test -n "$game_processes"
  for pid in $login_processes; do check "killed ahead: the login view's process lives on" e2e_alive "$pid"; done
  e2e_log_mark
  check "killed ahead: close and Yes bring the launcher back" leave_game
  check "killed ahead: the login page is shown" wait_until 20 login_page_shown
  check "killed ahead: Alt+F4 ends the launcher" alt_f4_ends_launcher
}

if [ -n "${FAULTS_KILLED_ROUNDS:-}" ]; then
  e2e_start_own_site || exit 1
  for ((round = 1; round <= FAULTS_KILLED_ROUNDS; round++)); do
    echo "== round $round of $FAULTS_KILLED_ROUNDS"
    killed_login_road
    cp "$e2e_tmp/launcher.err" "$artifacts/round-$round-login.err"
    killed_game_road
    cp "$e2e_tmp/launcher.err" "$artifacts/round-$round-game.err"
    killed_ahead_road
    cp "$e2e_tmp/launcher.err" "$artifacts/round-$round-ahead.err"
  done
  e2e_finish
  exit
fi

# ==== The login server is down at start, then comes back.
fresh_launcher || exit 1
check "server down: the view shows a page over the artwork" \
  wait_until 60 e2e_pixel_is_not $(view_point $ARTWORK_POINT) "$ARTWORK_IN_VIEW"
e2e_screenshot "$artifacts/faults-server-down.png"
check "server down: a drag moves the launcher" launcher_drags
check "server down: the launcher minimises and restores" launcher_minimises_and_restores
check "server down: the page is the launcher's own, saying what happened" \
  e2e_pixel_is $(view_point 20 20) "$FAULT_PAGE_RGB"
e2e_start_own_site || exit 1
e2e_log_mark
check "server back: the view tries again by itself and shows the login page" wait_until 60 login_page_shown
e2e_log_mark
# A user need not wait: the view's context menu, and its last item, Reload.
click_view $ARTWORK_POINT
xdotool click 3
check "server back: the view offers its context menu" wait_until 10 find_menu
xdotool mousemove $((MENU_X + MENU_W / 2)) $((MENU_Y + MENU_H * 7 / 8)) click 1
check "server back: Reload requests the login page" wait_until 20 e2e_logged "GET /wdlogin 200"
check "server back: the login page is shown" wait_until 20 login_page_shown
e2e_screenshot "$artifacts/faults-server-back.png"
e2e_log_mark
check "server back: logging in reaches the lobby" login downtime
check "server back: Alt+F4 still ends the launcher" alt_f4_ends_launcher

# ==== The login server answers slowly: the page is held until released.
faults hold=1
e2e_log_mark
fresh_launcher || exit 1
check "slow: the login page is asked for and held" wait_until 20 e2e_logged "GET /wdlogin held"
check "slow: the launcher's artwork shows where the page will be" \
  wait_until 10 e2e_pixel_is $(view_point $ARTWORK_POINT) "$ARTWORK_IN_VIEW"
e2e_screenshot "$artifacts/faults-slow-waiting.png"
check "slow: a drag moves the launcher meanwhile" launcher_drags
check "slow: the launcher minimises and restores meanwhile" launcher_minimises_and_restores
check "slow: all that while the page was still held" eval '! e2e_logged "GET /wdlogin 200"'
faults hold=0
check "slow: the page arrives" wait_until 20 e2e_logged "GET /wdlogin 200"
check "slow: and is shown in the view where the launcher now is" wait_until 20 login_page_shown
e2e_log_mark
check "slow: logging in reaches the lobby" login patient

# ==== A page hands over odd URLs: the site's /wdlogin becomes three links,
# a URL of 100,000 characters and two with bytes that are not UTF-8 in the
# query. Each opens the game window on exactly that URL.
faults login=handover
fresh_launcher || exit 1
# The hand-over page's tiles across the view, and their colours.
LONG_AT="295 68" ESCAPED_AT="295 204" RAW_AT="295 340"
handover_shown() { e2e_pixel_is $(view_point $LONG_AT) "30,80,200" && e2e_pixel_is $(view_point $RAW_AT) "200,30,150"; }
check "odd URLs: the hand-over page is shown" wait_until 60 handover_shown
hand_over() {  # hand_over NAME TILE_AT LOGGED_REGEX
  e2e_log_mark
  click_view $2
  check "$1: a game window opens" wait_until 20 find_game
  check "$1: the game page is asked for with exactly that URL" wait_until 20 e2e_logged "$3"
  check "$1: the launcher is hidden" wait_until 10 launcher_hidden
  check "$1: the game page is drawn" wait_until 60 page_shown
  e2e_screenshot "$artifacts/faults-$1.png"
  check "$1: the process lives on" e2e_alive "$launcher_pid"
}
# The long URL is the site's origin, this prefix and the digits over and
# over; the site logs a long path by its length and digest.
origin="http://127.0.0.1:$E2E_SITE_PORT" long_prefix="/game?server_id=1&pad="
long_path=$long_prefix$(yes 0123456789 | tr -d '\n' | head -c $((100000 - ${#origin} - ${#long_prefix})))
long_digest=$(printf '%s' "$long_path" | sha256sum | cut -c1-16)
hand_over long-url "$LONG_AT" "^GET /game\?server_id=1&pad=0123456789.*\.\.\.\(${#long_path} chars, sha256 $long_digest\) 200 "
e2e_log_mark
check "long-url: close and Yes bring the launcher back" leave_game
check "long-url: on the hand-over page again" wait_until 20 handover_shown
hand_over escaped-bytes "$ESCAPED_AT" "^GET /game\?server_id=3&name=%C0%AF%FF%FE%00end 200 "
check "escaped-bytes: close and Yes bring the launcher back" leave_game
check "escaped-bytes: on the hand-over page again" wait_until 20 handover_shown
# The page is windows-1252: its raw bytes C0 FF FE leave percent-encoded.
hand_over raw-bytes "$RAW_AT" "^GET /game\?server_id=4&name=%C0%FF%FE 200 "
faults login=form
e2e_log_mark
check "raw-bytes: close and Yes bring the launcher back" leave_game
check "odd URLs: the login page is shown after them" wait_until 20 login_page_shown

# ==== The game page loops for ever in script once it has painted. The login
# view's copy of it, stopped at the hand-over, spins too: going back to the
# login page needs a fresh process there.
faults game=loop
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "loop: the looping game page opens" visit looper 5
check "loop: a web process of the launcher spins" wait_until 20 spinning_web_process
check "loop: the page is frozen" eval '! page_moving'
initial_geometry
e2e_workarea
max_w=$WA_W max_h=$((WA_Y + WA_H))
normal() { game_at "$GX" "$GY" "$GW" "$GH" && e2e_viewable "$game" && ! e2e_iconic "$game"; }
maximised() { game_at 0 0 "$max_w" "$max_h"; }
check "loop: the game window is at its place" wait_until 10 normal
click_title_button 56
check "loop: maximise fills the work area" wait_until 10 maximised
e2e_screenshot "$artifacts/faults-loop-maximised.png"
click_title_button 56
check "loop: restore brings the initial geometry back" wait_until 10 normal
click_title_button 84
check "loop: minimise iconifies" wait_until 10 e2e_iconic "$game"
xdotool windowactivate "$game" 2>/dev/null
check "loop: the taskbar restores it" wait_until 10 normal
click_close
check "loop: close asks first, with the keyboard" wait_until 10 box_has_focus
check "loop: No keeps the game window" answer_box n
check "loop: still in its place" normal
faults game=normal
e2e_log_mark
check "loop: close and Yes bring the launcher back" leave_game
check "loop: the login page is shown again" wait_until 60 login_page_shown
spinner_ended() { [ -n "$SPINNER" ] && ! e2e_alive "$SPINNER"; }
check "loop: the looping web process ends with its page" wait_until 30 spinner_ended
e2e_log_mark
check "loop: logging in reaches the lobby" login after-loop

killed_login_road
killed_game_road
killed_ahead_road

e2e_finish
