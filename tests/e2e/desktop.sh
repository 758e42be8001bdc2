# Sourced by the desktop tests and scripts: a private X desktop (Xvfb with
# IceWM and a session bus) with a known root colour, the login site on
# loopback, bounded waits, screenshots and pixel reads. Everything started
# here, and everything that starts in turn, ends with the shell.

E2E_ROOT_COLOUR="#2e8b57"          # the desktop behind our windows
E2E_ROOT_RGB="46,139,87"
E2E_SITE_PORT=8765

# A UTF-8 locale, as every player's desktop has: the window manager and
# xdotool read our Chinese window titles through it (in the C locale the
# message box's title is empty to both).
export LC_ALL=C.UTF-8

# e2e_box NAME PREFIX: one of the launcher's layout boxes (tools/layout_box,
# read from the program's source) into PREFIX_X PREFIX_Y PREFIX_W PREFIX_H.
e2e_box() {
  local box
  box=$("$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/layout_box" "$1") || return 1
  read -r "${2}_X" "${2}_Y" "${2}_W" "${2}_H" <<<"$box"
}
# The middle of the launcher's minimise button, in window pixels.
e2e_box LauncherMinimize E2E_MINIMISE
E2E_MINIMISE_AT_X=$((E2E_MINIMISE_X + E2E_MINIMISE_W / 2)) E2E_MINIMISE_AT_Y=$((E2E_MINIMISE_Y + E2E_MINIMISE_H / 2))
e2e_box LauncherClose E2E_CLOSE
E2E_CLOSE_AT_X=$((E2E_CLOSE_X + E2E_CLOSE_W / 2)) E2E_CLOSE_AT_Y=$((E2E_CLOSE_Y + E2E_CLOSE_H / 2))

e2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/velnariquorleth-e2e.XXXXXX")
e2e_pids=()
e2e_failures=0
e2e_passes=0
# Whatever this test starts, and whatever that starts in turn (the browser's
# processes, a bus a library launched on its own), inherits this mark, so
# none of them outlives the test unseen.
export E2E_RUN_MARK=$e2e_tmp

e2e_cleanup() {
  local status=$? i
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    kill "${e2e_pids[i]}" 2>/dev/null
  done
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    wait "${e2e_pids[i]}" 2>/dev/null
  done
  e2e_end_strays || status=1
  rm -rf "$e2e_tmp"
  exit "$status"
}
trap e2e_cleanup EXIT

# The test's processes still running, one pid a line: those with its mark
# (this shell's own environment holds an earlier mark at most). The list is
# taken before grep and cut start, which carry the mark themselves.
e2e_marked_processes() {
  local environs=(/proc/[0-9]*/environ)
  grep -lzxF "E2E_RUN_MARK=$e2e_tmp" "${environs[@]}" 2>/dev/null | cut -d/ -f3
}
# Once everything the test started itself has ended, what it started in turn
# has a few seconds to follow; anything still there fails the test and is
# killed.
e2e_end_strays() {
  local strays pid
  wait_until 10 eval '[ -z "$(e2e_marked_processes)" ]' && return 0
  strays=$(e2e_marked_processes)
  [ -n "$strays" ] || return 0
  echo "FAILED: processes outlived the test:"
  for pid in $strays; do
    echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    kill -KILL "$pid" 2>/dev/null
  done
  return 1
}
trap 'exit 130' INT TERM

# A test that cannot run here is skipped (77), except on CI, where it fails.
e2e_skip() {  # e2e_skip REASON
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $1 (on CI every test runs)"
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}

e2e_require() {
  local tool
  for tool in Xvfb icewm dbus-daemon xdotool xprop xwininfo xsetroot import convert python3 "$@"; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (scripts/bootstrap installs it)"
  done
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds, at most SECONDS.
wait_until() {
  local deadline=$(($(date +%s%N) / 1000000 + $1 * 1000))
  shift
  until "$@"; do
    (($(date +%s%N) / 1000000 >= deadline)) && return 1
    sleep 0.1
  done
}

check() {  # check "what" COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    e2e_passes=$((e2e_passes + 1))
  else
    echo "FAILED: $what"
    e2e_failures=$((e2e_failures + 1))
    if declare -F e2e_on_failure >/dev/null; then e2e_on_failure "$what"; fi
    return 1
  fi
}

e2e_finish() {
  echo "$e2e_passes passed, $e2e_failures failed"
  ((e2e_failures == 0))
}

# A private home, a session bus and a fresh display with IceWM and its
# taskbar. Set before:
# E2E_SCREEN (default 1920x1080x24) and E2E_ICEWM_PREFERENCES (lines of
# IceWM's preferences, such as TaskBarEnableSystemTray=0).
e2e_start_desktop() {
  export HOME=$e2e_tmp/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  export XDG_RUNTIME_DIR=$e2e_tmp/runtime
  # The machine's own launcher settings never choose the tests' login page.
  export XDG_CONFIG_DIRS=$e2e_tmp/xdg
  unset VELNARIQUORLETH_LOGIN_URL
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$HOME/Desktop" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export NO_AT_BRIDGE=1
  unset WAYLAND_DISPLAY
  # A session bus of the desktop's own, never the caller's (its panel could
  # show our tray icon).
  unset DBUS_SESSION_BUS_ADDRESS
  e2e_start_session_bus || return 1
  export ICEWM_PRIVCFG=$e2e_tmp/icewm
  mkdir -p "$ICEWM_PRIVCFG"
  printf '%s\n' "${E2E_ICEWM_PREFERENCES:-}" >"$ICEWM_PRIVCFG/preferences"
  # Xvfb picks a free display and writes its number when it is ready; no
  # reset when the last client leaves, which would clear the root colour.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  wait_until 30 test -s "$e2e_tmp/display" || { echo "Xvfb did not start"; cat "$e2e_tmp/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$e2e_tmp/display")"
  case "${E2E_WM:-icewm}" in
    icewm)
      icewm >"$e2e_tmp/icewm.log" 2>&1 &
      e2e_pids+=($!)
      wait_until 30 e2e_has_workarea || { echo "IceWM did not start"; cat "$e2e_tmp/icewm.log"; return 1; }
      ;;
    openbox)
      e2e_start_openbox || return 1
      ;;
  esac
  xsetroot -solid "$E2E_ROOT_COLOUR"
  wait_until 10 e2e_pixel_is 5 200 "$E2E_ROOT_RGB"
}

# Openbox with tint2 along the top, reserving its E2E_PANEL_HEIGHT (30) rows
# as GNOME's top bar or a top xfce panel does: the window manager keeps
# windows below it.
E2E_PANEL_HEIGHT=${E2E_PANEL_HEIGHT:-30}
e2e_start_openbox() {
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_pids+=($!)
  wait_until 30 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    { echo "Openbox did not start"; cat "$e2e_tmp/openbox.log"; return 1; }
  cat >"$e2e_tmp/tint2rc" <<TINT2
panel_items = T
panel_position = top center horizontal
panel_size = 100% $E2E_PANEL_HEIGHT
panel_dock = 0
wm_menu = 0
strut_policy = follow_size
panel_layer = top
autohide = 0
taskbar_mode = single_desktop
TINT2
  tint2 -c "$e2e_tmp/tint2rc" >"$e2e_tmp/tint2.log" 2>&1 &
  e2e_pids+=($!)
  e2e_panel_reserved() { e2e_workarea && [ "$WA_Y" = "$E2E_PANEL_HEIGHT" ]; }
  wait_until 30 e2e_panel_reserved || { echo "tint2 reserved no rows"; cat "$e2e_tmp/tint2.log"; return 1; }
}

# A session bus of this desktop's own at $XDG_RUNTIME_DIR/bus, as every
# player's desktop has: with none, GLib starts one through dbus-launch where
# dbus-x11 is installed, which writes into the home and outlives the test. It
# starts no service by itself, so no test depends on the services installed.
e2e_bus_pid=
e2e_start_session_bus() {
  [ -n "$e2e_bus_pid" ] && return 0
  cat >"$e2e_tmp/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  dbus-daemon --config-file="$e2e_tmp/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$e2e_tmp/bus" >"$e2e_tmp/bus.log" 2>&1 &
  e2e_bus_pid=$!
  e2e_pids+=("$e2e_bus_pid")
  wait_until 10 test -s "$e2e_tmp/bus" || { echo "dbus-daemon did not start"; cat "$e2e_tmp/bus.log"; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$e2e_tmp/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

e2e_has_workarea() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '; }

# The demo operator site, or a placeholder login page, on loopback.
e2e_start_site() {
  if e2e_site_up; then return 0; fi
  local source=${E2E_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
  if [ -x "$source/tools/demo_site/serve" ]; then
    "$source/tools/demo_site/serve" >"$e2e_tmp/site.log" 2>&1 &
  else
    mkdir -p "$e2e_tmp/site/wdlogin"
    printf '<!doctype html><html><head><meta charset="utf-8"><title>login</title></head>
<body style="background:#201010;color:#eee"><p>登录 login placeholder</p></body></html>\n' \
      >"$e2e_tmp/site/wdlogin/index.html"
    (cd "$e2e_tmp/site" && exec python3 -m http.server --bind 127.0.0.1 "$E2E_SITE_PORT") >"$e2e_tmp/site.log" 2>&1 &
  fi
  e2e_pids+=($!)
  wait_until 30 e2e_site_up || { echo "the login site did not start"; cat "$e2e_tmp/site.log"; return 1; }
}

e2e_site_up() { (exec 3<>"/dev/tcp/127.0.0.1/$E2E_SITE_PORT") 2>/dev/null; }

e2e_screenshot() {  # e2e_screenshot FILE
  import -silent -window root "$1" 2>/dev/null
}

# The distinct colours in a rectangle of the screen, as "r,g,b" lines.
e2e_colours() {  # e2e_colours X Y W H
  import -silent -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | sort -u
}

e2e_pixel_is() { [ "$(e2e_colours "$1" "$2" 1 1)" = "$3" ]; }
e2e_pixel_is_not() { local c; c=$(e2e_colours "$1" "$2" 1 1); [ -n "$c" ] && [ "$c" != "$3" ]; }
e2e_area_is() { [ "$(e2e_colours "$1" "$2" "$3" "$4")" = "$5" ]; }

# Window properties.
# xdotool matches names without regard to case, and GDK names each window
# that has no title after the program ("velnariquorleth": our menus and
# tooltips): only a name equal to NAME counts.
e2e_named_exactly() {  # e2e_named_exactly NAME < ids: the ids of windows named exactly NAME
  local id
  while read -r id; do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
  return 0
}
e2e_find_window() {  # e2e_find_window NAME: the first visible window with exactly that title
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | e2e_named_exactly "$1" | head -n1
}
e2e_geometry() {  # sets X Y WIDTH HEIGHT of a window
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
e2e_at() { e2e_geometry "$1" && [ "$X" = "$2" ] && [ "$Y" = "$3" ]; }
e2e_in_client_list() {
  local id
  id=$(printf '0x%x' "$1")
  xprop -root _NET_CLIENT_LIST | tr -d ',' | tr ' ' '\n' | grep -qix "$id"
}
e2e_has_taskbar_entry() {
  e2e_in_client_list "$1" && ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR
}
e2e_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
e2e_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
e2e_title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
e2e_alive() { kill -0 "$1" 2>/dev/null; }
# Ended, or ended and not yet reaped by us.
e2e_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# ---- The road to the game and back: a private network, our own site and its
# request log, the two windows and the message box.

# Runs the calling script again in a network namespace of its own (as root,
# where unshare works), so its site owns port 8765 whatever else runs here.
e2e_private_network() {  # e2e_private_network "$@" (first thing in a script)
  if [ -z "${E2E_NETNS:-}" ] && command -v unshare >/dev/null && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
    rm -rf "$e2e_tmp"
    E2E_NETNS=1 exec unshare -n bash "$0" "$@"
  fi
  if [ -n "${E2E_NETNS:-}" ]; then ip link set lo up; fi
  return 0
}

# Our own demo site (extra arguments go to it), never one that was running.
e2e_site_pid=
e2e_start_own_site() {  # e2e_start_own_site [--login-in-frame]
  if e2e_site_up; then
    e2e_skip "port $E2E_SITE_PORT is taken and no private network is available"
  fi
  local source=${E2E_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
  "$source/tools/demo_site/serve" --port "$E2E_SITE_PORT" "$@" >>"$e2e_tmp/site.log" 2>&1 &
  e2e_site_pid=$!
  e2e_pids+=("$e2e_site_pid")
  wait_until 30 e2e_site_up || { echo "the demo site did not start"; cat "$e2e_tmp/site.log"; return 1; }
}
# The demo site on a free port of its own: sets E2E_SITE_PORT (for the log
# helpers) and E2E_LOGIN_URL, its login page, for the launcher's setting.
e2e_start_site_on_free_port() {
  local source=${E2E_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
  "$source/tools/demo_site/serve" --port 0 >"$e2e_tmp/site.out" 2>>"$e2e_tmp/site.log" &
  e2e_site_pid=$!
  e2e_pids+=("$e2e_site_pid")
  e2e_site_announced() { grep -Eq '^serving http://127\.0\.0\.1:[0-9]+/wdlogin$' "$e2e_tmp/site.out"; }
  wait_until 30 e2e_site_announced || { echo "the demo site did not start"; cat "$e2e_tmp/site.log"; return 1; }
  E2E_LOGIN_URL=$(sed -n 's/^serving //p' "$e2e_tmp/site.out" | head -n1)
  E2E_SITE_PORT=${E2E_LOGIN_URL#http://127.0.0.1:}
  E2E_SITE_PORT=${E2E_SITE_PORT%%/*}
}
e2e_restart_site() {  # e2e_restart_site [--login-in-frame]
  kill "$e2e_site_pid" 2>/dev/null
  wait "$e2e_site_pid" 2>/dev/null
  wait_until 10 eval '! e2e_site_up' || return 1
  e2e_start_own_site "$@"
}

# The site's request log after the last mark: a mark is a request for an
# unknown page, which the log records like any other.
e2e_mark=0
e2e_log_mark() {
  e2e_mark=$((e2e_mark + 1))
  curl -s -o /dev/null "http://127.0.0.1:$E2E_SITE_PORT/__mark/$e2e_mark"
}
e2e_log_since_mark() {
  curl -s "http://127.0.0.1:$E2E_SITE_PORT/__log" | sed -n "\\|GET /__mark/$e2e_mark 404|,\$p" | tail -n +2
}
# e2e_logged REGEX: a request line after the mark matches (time stamp left out).
e2e_logged() { e2e_log_since_mark | cut -d' ' -f2- | grep -Eq "$1"; }

# Visible windows with exactly that title, one id a line.
e2e_windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | e2e_named_exactly "$1"; }
e2e_workarea() {  # sets WA_X WA_Y WA_W WA_H
  read -r WA_X WA_Y WA_W WA_H _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
}
