#!/usr/bin/env bash
# The road to the game and back on a real desktop: the login page in the
# launcher, logging in, a server link hands over to the game window (the
# launcher hides), its place, page and title bar; close answered No keeps
# the game, Yes brings the launcher back on the login page; a second visit;
# the 选服 link's new window becomes the game window; a login inside a frame.
# Usage: road_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: road_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

e2e_log_mark
start_launcher "$program" || exit 1
check "login page requested" wait_until 20 e2e_logged "GET /wdlogin 200"
check "login page shown in the launcher's view" wait_until 60 login_page_shown
e2e_screenshot "$artifacts/road-login.png"
# Without a GPU GL is emulated on the processor: the launcher's own process
# loads none of it (its web process draws with it).
emulated_gl_in() { grep -qE '/(swrast_dri|libLLVM)[^/]*$' "/proc/$1/maps"; }
if ! compgen -G "/dev/dri/renderD*" >/dev/null; then
  check "no GPU: the launcher's own process loads no emulated GL" eval '! emulated_gl_in "$launcher_pid"'
fi

# ---- Log in with Enter, pick server 2.
e2e_log_mark
check "login by Enter reaches the lobby" login tester
e2e_log_mark
xdotool mousemove $(view_point $(server_at 2)) click 1
check "a game window opens" wait_until 20 find_game
check "game page requested for the player" wait_until 20 e2e_logged "GET /game\?server_id=2 200 player=tester$"
check "the launcher is hidden, off the taskbar" wait_until 10 launcher_hidden
initial_geometry
check "game window at the work area's centre, 3/4 wide, 0.65 high ($GX,$GY ${GW}x$GH)" \
  wait_until 10 game_at "$GX" "$GY" "$GW" "$GH"
check "game window has a taskbar entry" wait_until 10 e2e_has_taskbar_entry "$game"
check "game page drawn below the title bar" wait_until 60 page_shown
# The title strip between the banner and the buttons: the black outline at
# rows 0 and 26, the strip's own row 1, and one colour along row 13.
free_x=$((GX + 200)) free_w=$((GW - 200 - 340))
check "title bar outline black at y=0" e2e_area_is "$free_x" "$GY" "$free_w" 1 "$BLACK"
check "title bar outline black at y=26" e2e_area_is "$free_x" $((GY + 26)) "$free_w" 1 "$BLACK"
check "title bar row 1 is the strip's" e2e_area_is "$free_x" $((GY + 1)) "$free_w" 1 "$STRIP_ROW1"
check "title bar rows repeat the strip" test "$(e2e_colours "$free_x" $((GY + 13)) "$free_w" 1 | wc -l)" = 1
check "outline at the right edge below the close button" \
  e2e_area_is $((GX + GW - 1)) $((GY + 23)) 1 4 "$BLACK"
e2e_screenshot "$artifacts/road-game.png"

# ---- Close, answered No by key: the game goes on. The page has the
# keyboard first (a click in it), the question must take it.
xdotool mousemove $((GX + GW / 2)) $((GY + 300)) click 1
click_close
check "close asks first" wait_until 10 find_box
check "the question has the keyboard" wait_until 10 box_has_focus
e2e_screenshot "$artifacts/road-close-question.png"
check "the key N answers No" answer_box n
check "No keeps the game window" game_at "$GX" "$GY" "$GW" "$GH"
check "No keeps the launcher hidden" launcher_hidden

# ---- Close, answered Yes: back to the login page where the launcher was.
e2e_log_mark
click_close
check "Yes by key closes the game" answer_box y
check "the game window is gone" wait_until 10 no_game_window
check "the launcher is back in place with its taskbar entry" wait_until 10 launcher_back
check "the login page is requested again" wait_until 20 e2e_logged "GET /wdlogin 200"
check "and shown" wait_until 20 login_page_shown
e2e_screenshot "$artifacts/road-back.png"

# ---- A second visit, logging in with the button.
e2e_log_mark
check "login by the button reaches the lobby" login second button
e2e_log_mark
xdotool mousemove $(view_point $(server_at 4)) click 1
check "second visit: a game window opens" wait_until 20 find_game
check "second visit: server 4 for the new name" wait_until 20 e2e_logged "GET /game\?server_id=4 200 player=second$"
check "second visit: at the same place" wait_until 10 game_at "$GX" "$GY" "$GW" "$GH"
check "second visit: page drawn" wait_until 20 page_shown
check "second visit: launcher hidden" wait_until 10 launcher_hidden

# Yes with the mouse this time, on the left button of the box.
click_close
if wait_until 10 box_has_focus; then
  e2e_geometry "$box"
  xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT - 18)) click 1
fi
check "Yes by click brings the launcher back" wait_until 10 launcher_back
check "no game window left" no_game_window
check "login page shown again" wait_until 20 login_page_shown

# ---- 选服: a new window asked for while the status text names a server.
e2e_log_mark
check "login for the server list" login third
e2e_log_mark
xdotool mousemove $(view_point $PICK_AT)
sleep 0.3  # the status text follows the pointer (mouse-target-changed)
xdotool mousemove $(view_point $((${PICK_AT% *} + 4)) ${PICK_AT#* })
xdotool click 1
check "the 选服 link opens the game window" wait_until 20 find_game
check "on the server list URL" wait_until 20 e2e_logged "GET /serverlist\?server=all 200"
check "server list page drawn" wait_until 20 page_shown
check "launcher hidden after 选服" wait_until 10 launcher_hidden
one_client() { [ "$(xprop -root _NET_CLIENT_LIST | tr ',' '\n' | grep -c 0x)" = 1 ]; }
check "no browser window besides the game window" one_client
check "the server list is loaded once (the new window was cancelled)" \
  test "$(e2e_log_since_mark | grep -c 'GET /serverlist')" = 1
e2e_screenshot "$artifacts/road-serverlist.png"

# ---- The login inside a frame: the site now serves /wdlogin with an iframe.
e2e_restart_site --login-in-frame || exit 1
e2e_log_mark
click_close
check "leaving the server list" answer_box Return
check "launcher back for the framed login" wait_until 10 launcher_back
check "framed login page requested" wait_until 20 e2e_logged "GET /wdlogin/form 200"
check "framed login shown" wait_until 20 login_page_shown
e2e_screenshot "$artifacts/road-framed-login.png"
e2e_log_mark
click_view $ACCOUNT_AT
xdotool type --delay 15 framed
click_view $PASSWORD_AT
xdotool type --delay 15 secret
xdotool key Return
check "login in the frame opens the game window" wait_until 20 find_game
check "on the frame's server URL" wait_until 20 e2e_logged "GET /game\?server_id=1 200 player=framed$"
check "framed road: launcher hidden" wait_until 10 launcher_hidden
check "framed road: page drawn" wait_until 20 page_shown
e2e_screenshot "$artifacts/road-framed-game.png"

click_close
check "last close" answer_box y
check "launcher back at the end" wait_until 10 launcher_back
check "the process lives on" e2e_alive "$launcher_pid"

e2e_finish
