#!/usr/bin/env bash
# What a page may ask its browser for, on a real desktop, each part with a
# launcher of its own:
# - a page that locks the pointer on a click, and again on Escape's keyup and
#   50 ms after every release: refused in the login view; in the game view
#   granted for the click, and once the player lets go (Escape, another
#   window taking the focus) refused until the player's next click, so the
#   pointer reaches the title bar's buttons and other windows;
# - a game page that locks the pointer properly on a click;
# - a login page asking for the player's position, notifications, camera and
#   microphone, the screen, the clipboard and the pointer: each refused;
# - a third party's frame in the login page asking for an HTTP login: no
#   login box, its request fails; the page's own site may still ask (in a
#   box of the engine's, which offers to remember no password).
# Usage: permissions_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: permissions_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl xmessage
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
export VELNARIQUORLETH_DEBUG=1  # the launcher's diagnostics, on its stderr

faults() { curl -sf -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__faults?$1"; }
reported() { e2e_logged "GET /hostile/report\?what=$1 200"; }
said() { grep -qF "$1" "$e2e_tmp/launcher.err"; }
end_launcher() {
  [ -n "$launcher_pid" ] && e2e_alive "$launcher_pid" || return 0
  kill "$launcher_pid" 2>/dev/null
  wait_until 20 e2e_gone "$launcher_pid"
}
fresh_launcher() {
  end_launcher
  start_launcher "$program"
}

pointer() { eval "$(xdotool getmouselocation --shell 2>/dev/null)"; }  # sets X Y
pointer_at() { local X Y; pointer && [ "$X $Y" = "$1 $2" ]; }
# Where the player sends the pointer, it goes (and stays, as a held pointer
# is brought back at once).
pointer_goes() {  # pointer_goes X Y
  xdotool mousemove "$1" "$2"
  wait_until 5 pointer_at "$1" "$2"
}
# The pointer is held: sent elsewhere, it comes back to where the page took it.
pointer_held() {  # pointer_held X Y (where it was taken)
  xdotool mousemove $(($1 - 300)) $(($2 - 200))
  wait_until 5 pointer_at "$1" "$2"
}
game_centre() { e2e_geometry "$game" && GCX=$((X + WIDTH / 2)) GCY=$((Y + HEIGHT / 2)); }
close_button_answers() {  # the game window's close asks, and No keeps the game
  click_close
  answer_box n
}

# ==== The hostile page in the login view: never the pointer.
faults login=lockhostile
e2e_log_mark
fresh_launcher || exit 1
check "login view: the page is shown" wait_until 60 login_page_shown
at=$(view_point 120 240)  # the news beside the form
xdotool mousemove $at click 1
check "login view: the page's request for the pointer is refused" wait_until 20 reported pointer-refused-1
xdotool key Escape
check "login view: and so is the one on Escape's keyup" wait_until 20 reported pointer-refused-2
check "login view: the pointer goes where the player moves it" pointer_goes $((LX + E2E_CLOSE_AT_X)) $((LY + E2E_CLOSE_AT_Y))
check "login view: the page never held it" eval '! reported pointer-locked-1'
xdotool click 1
check "login view: the launcher's close button ends it" wait_until 20 e2e_gone "$launcher_pid"

# ==== The hostile page in the game view.
faults "login=form&game=lockhostile"
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "game view: the game page opens" visit holder 2
game_centre
e2e_log_mark
xdotool mousemove $GCX $GCY click 1
check "game view: a click gives the page the pointer" wait_until 20 reported pointer-locked-1
check "game view: the page holds it" pointer_held $GCX $GCY
e2e_screenshot "$artifacts/permissions-pointer-held.png"
xdotool key Escape
check "game view: Escape lets go of it" wait_until 20 reported pointer-released-1
check "game view: the page's asking again on the keyup and after the release is refused" \
  wait_until 20 eval 'reported pointer-refused-1 && reported pointer-refused-2'
check "game view: the pointer goes where the player moves it" pointer_goes 40 500
check "game view: the title bar's close button answers" close_button_answers
check "game view: the page did not get the pointer back" eval '! reported pointer-locked-2'

xdotool mousemove $GCX $GCY click 1
check "game view: the player's next click gives it again" wait_until 20 reported pointer-locked-2
check "game view: held again" pointer_held $GCX $GCY
# Another window takes the focus (a message of another program's).
xmessage -geometry +40+40 "another program" &
message_pid=$!
e2e_pids+=("$message_pid")
message_window() { xdotool search --onlyvisible --class '^Xmessage$' 2>/dev/null | head -n1; }
check "focus lost: another program's window appears" wait_until 10 eval '[ -n "$(message_window)" ]'
xdotool windowactivate "$(message_window)" 2>/dev/null
check "focus lost: the page lets go of the pointer" wait_until 20 reported pointer-released-2
check "focus lost: its asking again is refused" wait_until 20 reported pointer-refused-3
check "focus lost: the pointer goes where the player moves it" pointer_goes 60 60
kill "$message_pid" 2>/dev/null
check "focus lost: the page did not get the pointer back" eval '! reported pointer-locked-3'
e2e_log_mark
xdotool windowactivate "$game" 2>/dev/null
click_close
check "game view: close and Yes bring the launcher back" answer_box y
check "game view: the launcher is back" wait_until 10 launcher_back

# ==== A game page that locks the pointer properly, on a click.
faults "login=form&game=lock"
wait_until 20 login_page_shown
check "proper lock: the game page opens" visit player 3
game_centre
e2e_log_mark
xdotool mousemove $GCX $GCY click 1
check "proper lock: a click gives the page the pointer" wait_until 20 reported pointer-locked-1
check "proper lock: the page holds it" pointer_held $GCX $GCY
xdotool key Escape
check "proper lock: Escape lets go of it" wait_until 20 reported pointer-released-1
check "proper lock: the pointer goes where the player moves it" pointer_goes 40 500
xdotool mousemove $GCX $GCY click 1
check "proper lock: the next click gives it again" wait_until 20 reported pointer-locked-2
xdotool key Escape
check "proper lock: and Escape lets go again" wait_until 20 reported pointer-released-2
check "proper lock: no request was refused" eval '! reported pointer-refused-1'
click_close
answer_box y && wait_until 10 launcher_back
end_launcher

# ==== A login page asking for everything a page may ask for.
faults login=permissions
e2e_log_mark
fresh_launcher || exit 1
permissions_shown() { e2e_pixel_is $(view_point 300 200) "30,60,140"; }
check "asking page: it is shown" wait_until 60 permissions_shown
click_view 300 200
for asked in position notifications media screen clipboard pointer; do
  check "asking page: $asked refused" wait_until 20 reported "asked-$asked-refused"
  check "asking page: $asked never granted" eval '! reported "asked-$asked-granted"'
done
check "asking page: the permissions' query says no" wait_until 20 reported queried-notifications-denied
only_launcher_window() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed 's/.* = //')" = "$launcher_pid" ] || continue
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = VelnariQuorleth ] || return 1
  done
}
check "asking page: no window of a question beside the launcher" only_launcher_window
e2e_screenshot "$artifacts/permissions-asking-page.png"

# ==== A third party's frame asks for an HTTP login.
faults login=authframe
e2e_log_mark
fresh_launcher || exit 1
check "login from a frame: the frame asks" wait_until 60 e2e_logged "^GET /hostile/auth 401"
check "login from a frame: refused, in one line" \
  wait_until 10 said "a login asked by another site than the page's refused: http://localhost:$E2E_SITE_PORT"
check "login from a frame: no login box over the page" wait_until 20 login_page_shown
check "login from a frame: asked once, never with a password" \
  test "$(e2e_log_since_mark | grep -c 'GET /hostile/auth ')" = 1
e2e_screenshot "$artifacts/permissions-auth-frame.png"
e2e_log_mark
check "login from a frame: the login page works" login unboxed

# The page's own site may ask: the engine's box shows over the view (light,
# where the lobby has nothing light).
faults game=auth
e2e_log_mark
xdotool mousemove $(view_point $(server_at 4)) click 1
check "login of the page's own: the page asks" wait_until 20 e2e_logged "^GET /game\?server_id=4 401"
light_box() {
  local c r g b
  while read -r c; do
    IFS=, read -r r g b <<<"$c"
    ((r > 235 && g > 235 && b > 235)) && return 0
  done < <(e2e_colours $(view_point 240 180) 110 40)
  return 1
}
check "login of the page's own: a login box shows in the view" wait_until 20 light_box
e2e_screenshot "$artifacts/permissions-auth-own.png"
check "login of the page's own: no other window for it" only_launcher_window
end_launcher

e2e_finish
