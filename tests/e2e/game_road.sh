# Sourced after desktop.sh by the tests of the road to the game: the launcher
# and its login view, the demo site's pages at their places in the view, the
# game window and its title bar, the message box and the tray.

# The login view in the launcher's window, and the places of the demo site's
# controls in it (its panel is laid out for exactly this 590 x 408 view).
e2e_box LoginView VIEW
ACCOUNT_AT="416 112" PASSWORD_AT="416 180" LOGIN_BUTTON_AT="416 257"
PICK_AT="60 374"                      # the 选服 link of the lobby
server_at() {                         # the lobby's tile of server 1..6
  local n=$1
  echo "$((113 + (n - 1) % 3 * 181)) $((167 + (n - 1) / 3 * 89))"
}
# The framed login's iframe fills the right column: its fields are at the
# same places.

TITLE_H=27
STRIP_ROW1="138,23,37"                # row 1 of the title strip
BLACK="0,0,0"

launcher='' launcher_pid='' game='' box=''

# What a failed check leaves behind: the screen and the site's recent requests.
e2e_failure_shots=0
e2e_on_failure() {
  e2e_failure_shots=$((e2e_failure_shots + 1))
  e2e_screenshot "${artifacts:-$e2e_tmp}/failed-$(basename "$0" .sh)-$e2e_failure_shots.png"
  echo "  the site's requests since the last mark:"
  e2e_log_since_mark | tail -n 15 | sed 's/^/    /'
  cp "$e2e_tmp/launcher.err" "${artifacts:-$e2e_tmp}/failed-$(basename "$0" .sh)-$e2e_failure_shots.err" 2>/dev/null
  if [ -n "$launcher_pid" ] && e2e_gone "$launcher_pid"; then
    wait "$launcher_pid" 2>/dev/null
    echo "  the launcher has ended (status $?); the last lines it wrote:"
    tail -n 5 "$e2e_tmp/launcher.err" | sed 's/^/    /'
  fi
}

# Screen coordinates of a point of the login view.
view_point() { echo "$((LX + VIEW_X + $1)) $((LY + VIEW_Y + $2))"; }
click_view() { xdotool mousemove $(view_point "$1" "$2") click 1; }

start_launcher() {  # start_launcher PROGRAM: as the desktop shortcut starts it
  start_launcher_with "$1" cc
}
start_launcher_with() {  # start_launcher_with PROGRAM [ARGUMENT...]
  (cd "$e2e_tmp" && VELNARIQUORLETH_TRACE_PAINT=1 exec "$@") >"$e2e_tmp/launcher.out" 2>"$e2e_tmp/launcher.err" &
  launcher_pid=$!
  e2e_pids+=("$launcher_pid")
  # Its own window: one of an earlier launcher may still be on its way out.
  find_launcher() {
    launcher=$(xdotool search --onlyvisible --pid "$launcher_pid" --name '^VelnariQuorleth$' 2>/dev/null |
    e2e_named_exactly VelnariQuorleth | head -n1)
    [ -n "$launcher" ]
  }
  painted() { grep -q '^velnariquorleth: first paint "VelnariQuorleth"' "$e2e_tmp/launcher.err"; }
  if ! wait_until 60 find_launcher || ! wait_until 30 painted; then
    echo "FAILED: the launcher's window did not appear"
    tail -n 20 "$e2e_tmp/launcher.err"
    return 1
  fi
  e2e_geometry "$launcher"
  LX=$X LY=$Y
}

# The login form's gold button is drawn: the page is in the view (a white
# error page is not).
gold() { local c; c=$(e2e_colours "$1" "$2" 1 1); IFS=, read -r r g b <<<"$c"; ((r > 180 && g > 110 && b < r / 2)); }
login_page_shown() { gold $(view_point $LOGIN_BUTTON_AT); }
# The lobby is laid out: server 4's green 新服 badge is drawn (nothing else on
# these pages is green).
NEW_BADGE_AT="108 276"
lobby_shown() {
  local c r g b
  while read -r c; do
    IFS=, read -r r g b <<<"$c"
    ((g > r + 40)) && return 0
  done < <(e2e_colours $(view_point $NEW_BADGE_AT) 10 4)
  return 1
}

# Light text at the start of a field of the form (the page's input text is
# near white, the field itself dark).
field_has_text() {  # field_has_text X Y (the field's centre in the view)
  local c r g b
  while read -r c; do
    IFS=, read -r r g b <<<"$c"
    ((r > 200 && g > 200 && b > 150)) && return 0
  done < <(e2e_colours $(view_point $(($1 - 128)) $(($2 - 8))) 50 16)
  return 1
}
# Types TEXT into the field; the click that gives the field the keyboard can
# come before the window has it, so it is tried again until the text shows.
fill_field() {  # fill_field X Y TEXT
  local attempt
  for attempt in 1 2 3; do
    click_view "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 15 "$3"
    wait_until 3 field_has_text "$1" "$2" && return 0
  done
  return 1
}

# Logs in with NAME on the shown login page; by Enter, or with "button" by a
# click on 登录. Waits for the lobby.
login() {  # login NAME [button]
  fill_field $ACCOUNT_AT "$1" && fill_field $PASSWORD_AT secret || return 1
  if [ "${2:-}" = button ]; then click_view $LOGIN_BUTTON_AT; else xdotool key Return; fi
  wait_until 15 lobby_shown
}

# The game window: a visible window of the product's title that is not the
# launcher.
find_game() {
  game=$(e2e_windows_named VelnariQuorleth | grep -vx "$launcher" | head -n1)
  [ -n "$game" ]
}
no_game_window() { ! find_game; }

# The place the game window starts at, from the work area.
initial_geometry() {  # sets GX GY GW GH
  e2e_workarea
  GW=$((WA_W * 3 / 4))
  GH=$((GW * 65 / 100))
  GX=$(((WA_W - GW) / 2)) GY=$(((WA_H - GH) / 2))
}
game_at() {  # game_at X Y W H
  e2e_geometry "$game" 2>/dev/null && [ "$X $Y $WIDTH $HEIGHT" = "$1 $2 $3 $4" ]
}

# The page below the title bar is drawn: neither WebKit's blank page nor the
# desktop, at a point well inside it.
page_shown() {
  e2e_geometry "$game" || return 1
  local c r g b
  c=$(e2e_colours $((X + WIDTH / 4)) $((Y + TITLE_H + 60)) 1 1)
  IFS=, read -r r g b <<<"$c"
  [ -n "$c" ] && [ "$c" != "$E2E_ROOT_RGB" ] && ((r < 200 || g < 200 || b < 200)) && [ "$c" != "$STRIP_ROW1" ]
}

# Title-bar buttons, from the window's right edge (their left x, 28 wide).
click_title_button() {  # click_title_button OFFSET (112 tray, 84 min, 56 max, 28 close)
  e2e_geometry "$game"
  xdotool mousemove $((X + WIDTH - $1 + 14)) $((Y + 11)) click 1
}
click_close() { click_title_button 28; }

# The message box "提示".
find_box() { box=$(e2e_windows_named 提示 | head -n1); [ -n "$box" ]; }
no_box() { ! find_box; }
box_has_focus() { find_box && [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; }
# Answers the shown box with a key once it has the keyboard.
answer_box() {  # answer_box KEY
  wait_until 10 box_has_focus || return 1
  xdotool key "$1"
  wait_until 10 no_box
}

launcher_hidden() {
  ! e2e_viewable "$launcher" && ! e2e_in_client_list "$launcher" &&
    ! xprop -id "$launcher" WM_STATE 2>/dev/null | grep -Eq 'window state: (Normal|Iconic)'
}
launcher_back() { e2e_viewable "$launcher" && e2e_has_taskbar_entry "$launcher" && e2e_at "$launcher" "$LX" "$LY"; }

# The tray icon: our XEmbed window inside IceWM's tray; sets TRAY_X TRAY_Y
# (its centre on the screen).
find_tray_icon() {
  local line
  line=$(xwininfo -root -tree | grep -A3 YXTrayEmbedder | grep '("velnariquorleth"' | head -n1)
  [ -n "$line" ] || return 1
  local w h ax ay
  read -r w h ax ay < <(sed -E 's/.* ([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$line")
  TRAY_X=$((ax + w / 2)) TRAY_Y=$((ay + h / 2)) TRAY_LEFT=$ax TRAY_TOP=$ay TRAY_W=$w TRAY_H=$h
}
# The tray shows the icon drawn for its size: its bright gold rim reads on
# the panel (a large icon shrunk there is a dark blot).
tray_icon_reads() {
  find_tray_icon || return 1
  import -silent -window root -crop "${TRAY_W}x$TRAY_H+$TRAY_LEFT+$TRAY_TOP" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '{ n++; if ($1 > 170 && $2 > 100 && $3 < $1 / 2 + 20) gold++ } END { print gold + 0 " gold of " n; exit !(n && gold * 8 >= n) }'
}
no_tray_icon() { ! find_tray_icon; }

# A popup menu of ours on the screen (an unnamed window of our class, bigger
# than the tray icon): sets MENU_X MENU_Y MENU_W MENU_H.
find_menu() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^velnariquorleth$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = velnariquorleth ] || continue
    e2e_geometry "$id" 2>/dev/null || continue
    ((WIDTH > 40 && HEIGHT > 30 && WIDTH < 600)) || continue
    MENU_X=$X MENU_Y=$Y MENU_W=$WIDTH MENU_H=$HEIGHT
    return 0
  done
  return 1
}
no_menu() { ! find_menu; }

# The tools menu under 设置 (sets TOOLS_X TOOLS_BOTTOM, the button's
# bottom-left corner), and an item of it.
open_tools() {
  e2e_geometry "$game"
  TOOLS_X=$((X + WIDTH - 168)) TOOLS_BOTTOM=$((Y + 22))
  xdotool mousemove $((TOOLS_X + 19)) $((Y + 13)) click 1
  wait_until 10 find_menu
}
choose() {  # choose first|second item of the open two-item menu
  local y=$((MENU_Y + MENU_H / 4))
  [ "$1" = second ] && y=$((MENU_Y + MENU_H * 3 / 4))
  xdotool mousemove $((MENU_X + MENU_W / 2)) "$y" click 1
  wait_until 10 no_menu
}

# The page's own dark red (or black) and nothing else: no scroll bar's grey,
# no desktop green, no uncovered surface.
page_colours_only() {  # page_colours_only X Y W H
  local c r g b
  while read -r c; do
    IFS=, read -r r g b <<<"$c"
    ((r >= g && r >= b && (r - b >= 5 || r < 40))) || return 1
  done < <(e2e_colours "$@")
}

# From the shown login page to the game window on server N for NAME.
visit() {  # visit NAME N
  e2e_log_mark
  login "$1" || return 1
  e2e_log_mark
  xdotool mousemove $(view_point $(server_at "$2")) click 1
  wait_until 20 find_game && wait_until 20 e2e_logged "GET /game\?server_id=$2 200 player=$1\$" &&
    wait_until 60 page_shown
}
