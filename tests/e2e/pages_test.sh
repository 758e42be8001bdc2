#!/usr/bin/env bash
# What pages can make the launcher do, on a real desktop. A login page that
# does what real pages do: files sent to be saved (a hidden frame's
# attachment, a link to a type no browser shows, a download link) are not
# saved and leave the page where it is; a data: frame and a link whose status
# text names a local file hand nothing over; mailto: goes to the desktop's URL
# handler and other schemes go nowhere; new windows from a link, a script and
# a form each reach the view once and open in the user's browser, and a
# server picked through window.open opens the game window. Then a game page
# that holds back its unloading: 刷新 and the way back to the login page go
# on; 清理缓存 keeps the game's settings in local storage while its assets are
# fetched whole again.
# Usage: pages_test.sh path/to/velnariquorleth
set -u
program=${1:?usage: pages_test.sh VELNARIQUORLETH}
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

# ---- The desktop's URL handler for web addresses and mail: it writes down
# each URL it is given.
handed=$e2e_tmp/handed
: >"$handed"
mkdir -p "$XDG_DATA_HOME/applications" "$HOME/Downloads"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$handed" >"$e2e_tmp/url-recorder"
chmod +x "$e2e_tmp/url-recorder"
printf '[Desktop Entry]\nType=Application\nName=URL recorder\nExec=%s %%u\nNoDisplay=true\n%s\n' \
  "$e2e_tmp/url-recorder" "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;" \
  >"$XDG_DATA_HOME/applications/url-recorder.desktop"
printf '[Default Applications]\n%s\n' "x-scheme-handler/http=url-recorder.desktop" \
  "x-scheme-handler/https=url-recorder.desktop" "x-scheme-handler/mailto=url-recorder.desktop" \
  >"$XDG_CONFIG_HOME/mimeapps.list"
printf 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"

handed_count() { grep -cxF "$1" "$handed"; }
handed_once() { [ "$(handed_count "$1")" = 1 ]; }
handed_lines() { wc -l <"$handed"; }

# Files under the private home besides the engine's own data and caches, the
# player's log and what this test wrote: none. Nor may the bytes of a file sent to be saved be
# anywhere under it (both answers forbid caching).
stray_files() {
  find "$HOME" -type f ! -path "$XDG_DATA_HOME/velnariquorleth/*" ! -path "$XDG_CACHE_HOME/*" \
    ! -path "$XDG_DATA_HOME/applications/url-recorder.desktop" ! -path "$XDG_CONFIG_HOME/mimeapps.list" \
    ! -path "$XDG_CONFIG_HOME/user-dirs.dirs" ! -path "$HOME/.local/state/velnariquorleth/launcher.log"
}
nothing_saved() {
  local stray
  stray=$(stray_files)
  [ -z "$stray" ] || { echo "  files written: $stray"; return 1; }
  ! grep -rlaE 'VELNARI-(ATTACHMENT|SAVE-BIN)' "$HOME" 2>/dev/null | grep -q .
}

# The page of pages: tiles of 140 x 128 in four columns and three rows.
tile() { echo "$((74 + 146 * $1)) $((68 + 134 * $2))"; }  # tile COLUMN ROW: its centre in the view
pages_shown() {
  e2e_pixel_is $(view_point $(tile 0 0)) "30,80,200" && e2e_pixel_is $(view_point $(tile 2 2)) "200,60,30"
}
# Points at a tile and clicks it: the status text is the link under the
# pointer, as a player's hand leaves it.
click_tile() {  # click_tile COLUMN ROW
  local at
  at=$(view_point $(tile "$1" "$2"))
  xdotool mousemove ${at% *} ${at#* }
  xdotool mousemove $((${at% *} + 4)) ${at#* } click 1
}

faults login=pages
e2e_log_mark
export VELNARIQUORLETH_DEBUG=1  # the launcher's diagnostics, on its stderr
start_launcher "$program" || exit 1
check "the page of pages is shown in the login view" wait_until 60 pages_shown
check "its hidden frame asks for a file sent as an attachment" \
  wait_until 20 e2e_logged "GET /pages/notes.txt\?via=frame 200"
e2e_screenshot "$artifacts/pages-login.png"

# ---- Files sent to be saved: each is fetched, none is kept, the page stays.
save() {  # save WHAT COLUMN ROW LOGGED
  click_tile "$2" "$3"
  check "$1: the file is asked for" wait_until 20 e2e_logged "$4"
  check "$1: the page stays" wait_until 10 pages_shown
}
save "a type no browser shows" 0 0 "GET /pages/save.bin 200"
save "an attachment in the page" 1 0 "GET /pages/notes.txt\?via=link 200"
# A download link starts a download at once, which the launcher cancels,
# often before the file is even asked for.
download_cancelled() { grep -qxF "download cancelled: $origin/pages/notes.txt?via=download" "$e2e_tmp/launcher.err"; }
click_tile 2 0
check "a download link: its download is cancelled" wait_until 20 download_cancelled
check "a download link: the page stays" wait_until 10 pages_shown

# ---- Schemes: tel: and file: go nowhere; mailto:, clicked after them, goes
# to the desktop's handler, so once it is there the others have been seen to.
click_tile 0 1
click_tile 1 1
click_tile 3 0
check "mailto: goes to the desktop's URL handler" \
  wait_until 20 handed_once "mailto:support@example.com?subject=help"
check "and nothing else was handed over" test "$(handed_lines)" = 1
check "the page stays through tel:, file: and mailto:" wait_until 10 pages_shown

# ---- New windows: each reaches the view once and, not being a server,
# opens in the user's browser; the launcher never loads it itself.
e2e_log_mark
new_window() {  # new_window WHAT COLUMN ROW FROM
  click_tile "$2" "$3"
  check "$1: the user's browser is given it" wait_until 20 handed_once "$origin/pages/news?from=$4"
  check "$1: the page stays" pages_shown
}
new_window "a status text naming a local file with a server marker" 2 1 disguised
new_window "a target link" 3 1 link
new_window "window.open" 0 2 script
new_window "a target form" 1 2 form
check "each new window was given to the user's browser exactly once" test "$(handed_lines)" = 5
check "the launcher loaded none of them itself" eval '! e2e_logged "GET /pages/news"'
check "no game window opened: neither the data: frame nor the local file hands over" no_game_window
check "no file was saved under the home folder or its download folder" nothing_saved
e2e_screenshot "$artifacts/pages-after-links.png"

# ---- A server picked through window.open; the page now holds back its
# unloading, and so does the game page.
faults game=holdback
e2e_log_mark
click_tile 2 2
check "window.open on a server opens the game window" wait_until 20 find_game
check "on that server" wait_until 20 e2e_logged "GET /game\?server_id=5 200"
check "the launcher is hidden" wait_until 10 launcher_hidden
check "the game page is drawn" wait_until 60 page_shown
settings_logged() {
  local line
  line=$(e2e_log_since_mark | grep -oE 'GET /game/settings\?quality=high&since=[0-9]+&kept=0 200' | head -n1)
  [ -n "$line" ] && since=$(sed -E 's/.*since=([0-9]+).*/\1/' <<<"$line")
}
since=
check "the game keeps its settings in local storage" wait_until 20 settings_logged
check "the server list page was not handed to the user's browser" test "$(handed_lines)" = 5
check "the game page was loaded once" test "$(e2e_log_since_mark | grep -c 'GET /game?server_id=5 ')" = 1

# A click in the page: the engine asks a page before it is left only once
# the player has used it.
e2e_geometry "$game"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
e2e_log_mark
open_tools && choose first
check "刷新 reloads a game page that holds back its unloading" \
  wait_until 20 e2e_logged "GET /game\?server_id=5 200"
check "the reloaded page is drawn" wait_until 20 page_shown

open_tools && choose second
check "清理缓存 reports" wait_until 20 box_has_focus
check "Enter closes the report" answer_box Return
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
e2e_log_mark
open_tools && choose first
check "after clearing, the reload fetches the game's script whole" \
  wait_until 20 e2e_logged "GET /static/game.js 200"
check "and its settings were kept in local storage" \
  wait_until 20 e2e_logged "GET /game/settings\?quality=high&since=$since&kept=1 200"
check "the page is drawn again" wait_until 20 page_shown
e2e_screenshot "$artifacts/pages-game.png"

# ---- Back to the login page from a login view whose page holds back its
# unloading (the player used it to pick the server).
e2e_log_mark
click_close
check "close answered Yes" answer_box y
check "the launcher is back" wait_until 10 launcher_back
check "the login page is asked for again" wait_until 20 e2e_logged "GET /wdlogin 200"
check "and shown" wait_until 20 pages_shown
check "still no file saved" nothing_saved
check "nothing more handed to the desktop" test "$(handed_lines)" = 5
check "the process lives on" e2e_alive "$launcher_pid"

e2e_finish
