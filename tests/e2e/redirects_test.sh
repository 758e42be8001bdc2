#!/usr/bin/env bash
# The login or the game server sends the page asked for on to an address no
# page is shown from, on a real desktop, each part with a launcher of its own:
# - the login page redirected to tel:, mailto:, view-source:, resource:,
#   data:, about:blank and a local file: the launcher's own page saying so,
#   under the login page's address, one line on stderr, and tried again;
# - the game page redirected so, picked through a new window (the game view
#   is the first to ask for it): the same in the game window;
# - a third party's frame in the login page redirected to a local file
#   (WebKit ends the page's process for it): the frame is blamed, the login
#   page comes back without it, and stays.
# Usage: redirects_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: redirects_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

faults() { curl -sf -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__faults?$1"; }
origin="http://127.0.0.1:$E2E_SITE_PORT"
login_url="$origin/wdlogin"
said_times() { grep -cF "$1" "$e2e_tmp/launcher.err"; }
said() { (($(said_times "$1") >= ${2:-1})); }
# What the launcher said of pages: its lines but those that trace its start.
said_of_pages() { grep "^velnariquorleth: " "$e2e_tmp/launcher.err" | grep -Ev "^velnariquorleth: (trace|first paint|window) "; }

end_launcher() {
  [ -n "$launcher_pid" ] && e2e_alive "$launcher_pid" || return 0
  kill "$launcher_pid" 2>/dev/null
  wait_until 20 e2e_gone "$launcher_pid"
}
fresh_launcher() {
  end_launcher
  start_launcher "$program"
}
FAULT_PAGE_RGB="29,33,39"
fault_page_in_view() { e2e_pixel_is $(view_point 20 20) "$FAULT_PAGE_RGB"; }
game_fault_page() { e2e_geometry "$game" && e2e_pixel_is $((X + 20)) $((Y + TITLE_H + 20)) "$FAULT_PAGE_RGB"; }
# Its retry: the page asked for again, and failed again.
asked_times() { e2e_log_since_mark | cut -d' ' -f2- | grep -c "^GET $1 302"; }

sent_on="it was sent on to an address the launcher does not show: "
killed="the browser ended its web process while loading it"
declare -A reason=(
  [tel]="${sent_on}tel:+861012345678"
  # The player's log names an address by its scheme, host and path alone.
  [mailto]="${sent_on}mailto:support@example.com"
  [view-source]="${sent_on}view-source:$login_url"
  [resource]="${sent_on}resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained.css"
  [data]="${sent_on}data:text/html;charset=utf-8,<h1>server_id=1</h1>"
  [blank]="${sent_on}about:blank"
  [file]=$killed
)
# The retries are checked where each kind of refusal comes from: a rule of
# ours (tel:), WebKit's committed refusal (data:), its ended process (file).
retried=" tel data file "

# ==== The login page sent on.
for target in tel mailto view-source resource data blank file; do
  faults "login=to-$target"
  e2e_log_mark
  fresh_launcher || exit 1
  line="velnariquorleth: cannot load $login_url: ${reason[$target]}"
  check "login to $target: the launcher's own page in the view" wait_until 60 fault_page_in_view
  check "login to $target: one line on stderr, naming the login page and why" wait_until 10 said "$line"
  check "login to $target: nothing else said of it" eval '! said_of_pages | grep -vqF "$line"'
  e2e_screenshot "$artifacts/redirect-login-$target.png"
  if [[ $retried == *" $target "* ]]; then
    check "login to $target: tried again by itself, one line for that too" \
      wait_until 40 eval 'said "$line" 2 && (($(asked_times /wdlogin) >= 2))'
    check "login to $target: still the launcher's own page" fault_page_in_view
  fi
  if [ "$target" = file ]; then
    faults login=form
    check "login to file: once the server is mended, the login page shows" wait_until 40 login_page_shown
    e2e_log_mark
    check "login to file: and works" login mended
  fi
done
faults reset=1

# ==== The game page sent on, picked from a new window: the game view asks
# for it first.
tile() { echo "$((74 + 146 * $1)) $((68 + 134 * $2))"; }  # tile COLUMN ROW: its centre in the view
click_tile() {
  local at
  at=$(view_point $(tile "$1" "$2"))
  xdotool mousemove ${at% *} ${at#* }
  xdotool mousemove $((${at% *} + 4)) ${at#* } click 1
}
hostile_shown() { e2e_pixel_is $(view_point 220 200) "30,140,140"; }
game_url="$origin/game?server_id=1"
for target in tel data file; do
  faults "login=hostile&game=to-$target"
  fresh_launcher || exit 1
  check "game to $target: the login page is shown" wait_until 60 hostile_shown
  e2e_log_mark
  click_tile 1 1
  check "game to $target: the game window opens" wait_until 20 find_game
  line="velnariquorleth: cannot load $origin/game: ${reason[$target]}"
  check "game to $target: the game view shows the launcher's own page" wait_until 30 game_fault_page
  check "game to $target: one line on stderr, naming the game page and why" wait_until 10 said "$line"
  check "game to $target: tried again by itself" \
    wait_until 40 eval 'said "$line" 2 && (($(asked_times "/game?server_id=1") >= 2))'
  check "game to $target: still the launcher's own page, no white window" game_fault_page
  e2e_screenshot "$artifacts/redirect-game-$target.png"
  click_close
  check "game to $target: close and Yes bring the launcher back" answer_box y
  check "game to $target: the launcher is back" wait_until 10 launcher_back
done
end_launcher

# ==== A third party's frame in the login page sent on to a local file.
faults login=fileframe
e2e_log_mark
fresh_launcher || exit 1
frame="http://localhost:$E2E_SITE_PORT/hostile/to-file"
check "file frame: the frame's address is asked for" wait_until 60 e2e_logged "^GET /hostile/to-file 302"
check "file frame: its site is blamed, in one line" \
  wait_until 30 said "velnariquorleth: a frame of $login_url ended its web process, and is not loaded again: $frame"
check "file frame: the login page comes back, and shows" wait_until 30 login_page_shown
e2e_screenshot "$artifacts/redirect-file-frame.png"
e2e_log_mark
check "file frame: logging in reaches the lobby" login framed
check "file frame: it was blamed once" test "$(said_times "a frame of $login_url ended")" = 1
check "file frame: the page kept its own reloads (no process ended as a crash)" \
  eval '! said "velnariquorleth: a web process ended: crashed"'
check "file frame: and was never given up" eval '! said "cannot load"'
end_launcher

e2e_finish
