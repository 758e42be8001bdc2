#!/usr/bin/env bash
# What a hostile page tries against the launcher, on a real desktop, each
# part with a launcher of its own:
# - a login page and a frame of another origin print in a loop, then a game
#   page does: no print dialog, and the close buttons still end the
#   launcher and leave the game;
# - one click that opens 300 windows, or 300 mailto: frames, hands one thing
#   to the desktop and drops the rest with one line; mailto: goes without the
#   parameters that attach files, and with its quotes and blanks encoded;
# - full screen, asked for in the login view and in the game view, leaves
#   both windows as they are;
# - a login or game page on a port the browser refuses gets the launcher's
#   fault page, a retry and a line on stderr for each failed load;
# - a login page that redirects to a local file ends in the launcher's own
#   page, and the launcher stays usable;
# - where the browser engine cannot be loaded (too little address space, or
#   no module), the view says why.
# Usage: hostile_pages_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: hostile_pages_test.sh VELNARIQUORLETH}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"
e2e_private_network "$@"
source "$here/game_road.sh"
e2e_require curl prlimit
e2e_start_desktop || exit 1
e2e_start_own_site || exit 1
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

faults() { curl -sf -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__faults?$1"; }
origin="http://127.0.0.1:$E2E_SITE_PORT"
export VELNARIQUORLETH_DEBUG=1  # the launcher's diagnostics, on its stderr

# The desktop's URL handler for web addresses and mail writes down each URL.
handed=$e2e_tmp/handed
: >"$handed"
mkdir -p "$XDG_DATA_HOME/applications"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$handed" >"$e2e_tmp/url-recorder"
chmod +x "$e2e_tmp/url-recorder"
printf '[Desktop Entry]\nType=Application\nName=URL recorder\nExec=%s %%u\nNoDisplay=true\n%s\n' \
  "$e2e_tmp/url-recorder" "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;" \
  >"$XDG_DATA_HOME/applications/url-recorder.desktop"
printf '[Default Applications]\n%s\n' "x-scheme-handler/http=url-recorder.desktop" \
  "x-scheme-handler/https=url-recorder.desktop" "x-scheme-handler/mailto=url-recorder.desktop" \
  >"$XDG_CONFIG_HOME/mimeapps.list"
handed_count() { grep -cF "$1" "$handed"; }
handed_once() { [ "$(grep -cxF "$1" "$handed")" = 1 ]; }

end_launcher() {
  [ -n "$launcher_pid" ] && e2e_alive "$launcher_pid" || return 0
  kill "$launcher_pid" 2>/dev/null
  wait_until 20 e2e_gone "$launcher_pid"
}
fresh_launcher() {  # fresh_launcher [COMMAND...]: the launcher, or a command that runs it
  end_launcher
  (($#)) || set -- "$program"
  start_launcher_with "$@" cc
}
reported() { e2e_logged "GET /hostile/report\?what=$1 200"; }
said() { grep -qF "$1" "$e2e_tmp/launcher.err"; }
said_times() { grep -cF "$1" "$e2e_tmp/launcher.err"; }

# The launcher's windows in the window manager's list: only those named
# (a print dialog would be another).
our_clients() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed 's/.* = //')" = "$launcher_pid" ] && echo "$id"
  done
}
only_windows_named() {  # only_windows_named NAME: every client window of the launcher has that title
  local id
  for id in $(our_clients); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || { echo "  another window: $(xdotool getwindowname "$id")"; return 1; }
  done
}
FAULT_PAGE_RGB="29,33,39"
fault_page_in_view() { e2e_pixel_is $(view_point 20 20) "$FAULT_PAGE_RGB"; }
launcher_closes_by_its_button() {
  e2e_box LauncherClose CLOSE
  xdotool mousemove $((LX + CLOSE_X + CLOSE_W / 2)) $((LY + CLOSE_Y + CLOSE_H / 2)) click 1
  wait_until 20 e2e_gone "$launcher_pid"
}
alt_f4_ends_launcher() {
  xdotool windowactivate --sync "$launcher" 2>/dev/null
  xdotool key alt+F4
  wait_until 20 e2e_gone "$launcher_pid"
}

# ==== Printing in a loop: the login page and its frame of another origin.
faults login=print
e2e_log_mark
fresh_launcher || exit 1
check "print: the login page's print() calls come back" wait_until 60 reported printed-top
check "print: and its cross-origin frame's" wait_until 20 reported printed-frame
check "print: each was refused" wait_until 10 eval '(($(said_times "print refused") >= 6))'
check "print: no print dialog, only the launcher's window" only_windows_named VelnariQuorleth
e2e_screenshot "$artifacts/hostile-print.png"
check "print: the launcher's close button still ends it" launcher_closes_by_its_button

# ... and the game page.
faults "login=form&game=print"
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "print: the game page opens" visit printer 2
check "print: the game page's print() calls come back" wait_until 20 reported printed-game
check "print: no print dialog beside the game window" only_windows_named VelnariQuorleth
e2e_log_mark
click_close
check "print: the game window's close asks" answer_box y
check "print: and leaves the game" wait_until 10 launcher_back
check "print: Alt+F4 ends the launcher" alt_f4_ends_launcher

# ==== One click, many things outside; mail with attachments; full screen;
# a server on a refused port.
faults "login=hostile&game=normal"
e2e_log_mark
fresh_launcher || exit 1
tile() { echo "$((74 + 146 * $1)) $((68 + 134 * $2))"; }  # tile COLUMN ROW: its centre in the view
below_text() { echo "$((74 + 146 * $1)) $((108 + 134 * $2))"; }
hostile_shown() {
  e2e_pixel_is $(view_point $(below_text 0 0)) "30,80,200" && e2e_pixel_is $(view_point $(below_text 0 1)) "110,30,180"
}
click_tile() {  # click_tile COLUMN ROW
  local at
  at=$(view_point $(tile "$1" "$2"))
  xdotool mousemove ${at% *} ${at#* }
  xdotool mousemove $((${at% *} + 4)) ${at#* } click 1
}
check "hostile: the page is shown" wait_until 60 hostile_shown

click_tile 0 0
check "300 window.open: the page asked for all of them" wait_until 20 reported opened-300
check "300 window.open: the first goes to the user's browser" wait_until 20 handed_once "$origin/pages/news?from=flood-0"
check "300 window.open: the rest are dropped, said once" \
  wait_until 10 said "dropped, one opening per action of the player's: $origin/pages/news?from=flood-1"
click_tile 1 0
check "300 mailto: frames: the page made all of them" wait_until 20 reported mailed-300
check "300 mailto: frames: the first goes to the mail program" wait_until 20 handed_once "mailto:flood-0@example.com"
check "300 mailto: frames: the rest are dropped, said once" \
  wait_until 10 said "dropped, one opening per action of the player's: mailto:flood-1@example.com"
click_tile 2 0
check "mailto: with attachments goes without them" \
  wait_until 20 handed_once "mailto:support@example.com?subject=help&body=hi"
check "one line said for each click's dropped openings" test "$(said_times "dropped, one opening per action")" = 2
check "after all that, one of each flood was handed over" \
  eval '[ "$(handed_count from=flood-)" = 1 ] && [ "$(handed_count mailto:flood-)" = 1 ] && [ "$(wc -l <"$handed")" = 3 ]'
click_tile 2 1
check "mailto: with quotes goes as one address, its quotes and blanks encoded" \
  wait_until 20 handed_once "mailto:support@example.com%22%20/a%20%22/etc/passwd"

e2e_geometry "$launcher"
before="$X $Y $WIDTH $HEIGHT"
# The page learns that there is no full screen (the request is not offered,
# or fails); it never enters it.
refused_full_screen() { reported fullscreen-unavailable || reported fullscreen-refused; }
e2e_log_mark
click_tile 3 0
check "full screen in the login view: the page is told no" wait_until 20 refused_full_screen
check "full screen in the login view: and never enters it" eval '! reported fullscreen-entered'
launcher_as_before() { e2e_geometry "$launcher" && [ "$X $Y $WIDTH $HEIGHT" = "$before" ]; }
desktop_shows() { e2e_pixel_is 5 5 "$E2E_ROOT_RGB" && e2e_pixel_is 1900 300 "$E2E_ROOT_RGB"; }
check "full screen in the login view: the launcher keeps its place and size" launcher_as_before
check "full screen in the login view: the desktop still shows around it" desktop_shows
check "full screen in the login view: the page is still there" hostile_shown
e2e_screenshot "$artifacts/hostile-login-fullscreen.png"

# A server on port 9, which the browser refuses, picked through a new
# window: the game view's own page.
e2e_log_mark
click_tile 0 1
check "port 9 game page: the game window opens" wait_until 20 find_game
game_fault_page() {
  e2e_geometry "$game" && e2e_pixel_is $((X + 20)) $((Y + TITLE_H + 20)) "$FAULT_PAGE_RGB"
}
game_url="http://127.0.0.1:9/game"  # the log keeps no query
check "port 9 game page: the game view says why" wait_until 20 game_fault_page
check "port 9 game page: a line on stderr" wait_until 10 said "velnariquorleth: cannot load $game_url: "
check "port 9 game page: tried again, and a line for that too" \
  wait_until 30 eval '(($(said_times "velnariquorleth: cannot load $game_url: ") >= 2))'
e2e_screenshot "$artifacts/hostile-port9-game.png"
click_close
check "port 9 game page: close and Yes bring the launcher back" answer_box y
check "port 9 game page: the launcher is back" wait_until 10 launcher_back
end_launcher

# ==== Full screen asked by the game page.
faults "login=form&game=fullscreen"
fresh_launcher || exit 1
wait_until 60 login_page_shown
check "full screen in the game view: the game page opens" visit wide 3
e2e_geometry "$game"
before="$X $Y $WIDTH $HEIGHT"
e2e_log_mark
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
check "full screen in the game view: the page is told no" wait_until 20 refused_full_screen
check "full screen in the game view: and never enters it" eval '! reported fullscreen-entered'
game_as_before() { e2e_geometry "$game" && [ "$X $Y $WIDTH $HEIGHT" = "$before" ]; }
check "full screen in the game view: the game window keeps its place and size" game_as_before
check "full screen in the game view: its title bar is drawn" \
  e2e_pixel_is $((X + WIDTH / 2)) $((Y + 1)) "$STRIP_ROW1"
e2e_workarea
check "full screen in the game view: the taskbar still shows" \
  e2e_pixel_is_not 960 $((WA_Y + WA_H + 10)) "$BLACK"
check "full screen in the game view: the page is drawn" page_shown
e2e_screenshot "$artifacts/hostile-game-fullscreen.png"
click_close
answer_box y && wait_until 10 launcher_back
check "full screen in the game view: Alt+F4 ends the launcher" alt_f4_ends_launcher

# ==== A login page on a port the browser refuses.
faults reset=1
login_url="http://127.0.0.1:9/wdlogin"
VELNARIQUORLETH_LOGIN_URL=$login_url fresh_launcher || exit 1
check "port 9 login page: the view says why" wait_until 30 fault_page_in_view
check "port 9 login page: a line on stderr" wait_until 10 said "velnariquorleth: cannot load $login_url: "
check "port 9 login page: tried again, and a line for that too" \
  wait_until 30 eval '(($(said_times "velnariquorleth: cannot load $login_url: ") >= 2))'
e2e_screenshot "$artifacts/hostile-port9-login.png"
check "port 9 login page: Alt+F4 ends the launcher" alt_f4_ends_launcher

# ==== A login page that redirects to a local file: the engine ends the
# page's process; the view gives up on it with its own page.
faults login=tofile
fresh_launcher || exit 1
check "redirect to a file: the view shows the launcher's own page" wait_until 60 fault_page_in_view
e2e_screenshot "$artifacts/hostile-tofile.png"
check "redirect to a file: no file's text in it" eval '! e2e_pixel_is $(view_point 20 20) "255,255,255"'
launcher_minimises_and_restores() {
  xdotool mousemove $((LX + E2E_MINIMISE_AT_X)) $((LY + E2E_MINIMISE_AT_Y)) click 1
  wait_until 10 e2e_iconic "$launcher" || return 1
  xdotool windowactivate "$launcher" 2>/dev/null
  wait_until 10 e2e_viewable "$launcher" && wait_until 10 e2e_at "$launcher" "$LX" "$LY"
}
check "redirect to a file: the launcher minimises and restores" launcher_minimises_and_restores
check "redirect to a file: Alt+F4 ends the launcher" alt_f4_ends_launcher
faults reset=1

# ==== The browser engine cannot be loaded: the view says why, in place of
# the login page. Too little address space for it (the limits leave room for
# the launcher itself), then a program without its module beside it.
# Our dark page with light text across the middle of the view.
notice_shown() {
  local c r g b
  fault_page_in_view || return 1
  while read -r c; do
    IFS=, read -r r g b <<<"$c"
    ((r > 200 && g > 200 && b > 200)) && return 0
  done < <(e2e_colours $(view_point 100 120) 390 120)
  return 1
}
# Address space the engine cannot run in, though the launcher alone can: 384
# MiB, and 2 GiB, in which WebKit's libraries would load and it would end the
# whole process at its first use (it needs about 6 GiB).
for limit_mib in 384 2048; do
  fresh_launcher prlimit --as=$((limit_mib << 20)) -- "$program" || exit 1
  check "$limit_mib MiB: the engine is not loaded, said on stderr" \
    wait_until 30 said "velnariquorleth: cannot load the browser engine: "
  check "$limit_mib MiB: the view says so" wait_until 20 notice_shown
  e2e_screenshot "$artifacts/hostile-no-engine-$limit_mib.png"
  check "$limit_mib MiB: Alt+F4 ends the launcher" alt_f4_ends_launcher
done

mkdir -p "$e2e_tmp/alone"
cp "$program" "$e2e_tmp/alone/velnariquorleth"
fresh_launcher "$e2e_tmp/alone/velnariquorleth" || exit 1
check "no module: the view says why" wait_until 30 notice_shown
check "no module: and so does stderr" said "velnariquorleth: cannot load the browser engine: "
e2e_screenshot "$artifacts/hostile-no-engine-module.png"
check "no module: Alt+F4 ends the launcher" alt_f4_ends_launcher

e2e_finish
