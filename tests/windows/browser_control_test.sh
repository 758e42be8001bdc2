#!/usr/bin/env bash
# The launcher on the platform's WebBrowser control, under Wine (on
# tests/windows/run-under-wine's desktop): the control is created in the login
# view, set to Internet Explorer 11's edge mode for the program, and sent to
# the demo site's login page on loopback; the site sees the request. Wine's
# control has no engine to show it (Debian has none), so its error takes the
# view's fault path: a line on stderr, and the page tried again by itself,
# while the artwork stays in the view's place, which shows only once a page
# has committed.
# Usage: browser_control_test.sh path/to/velnariquorleth.exe
set -u
program=${1:?usage: browser_control_test.sh VELNARIQUORLETH.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
emulation='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
exe_name=$(basename "$program")

e2e_start_site_on_free_port || exit 1
wine reg delete "$emulation" /v "$exe_name" /f >/dev/null 2>&1

e2e_log_mark
xdotool mousemove 1900 1000
VELNARIQUORLETH_LOGIN_URL=$E2E_LOGIN_URL start_launcher "$program" cc
failures() { tr -d '\r' <"$e2e_tmp/launcher.err" | grep -cF "velnariquorleth: cannot load $E2E_LOGIN_URL: "; }
requests() { e2e_log_since_mark | cut -d' ' -f2- | grep -c '^GET /wdlogin '; }

check "the login view's control asks the site for the login page" wait_until 30 e2e_logged '^GET /wdlogin 200'
check "the control's failure (no engine) is one line on stderr" wait_until 30 eval '[ "$(failures)" -ge 1 ]' ||
  tail -n 20 "$e2e_tmp/launcher.err"
check "the launcher tries the page again by itself" wait_until 40 eval '[ "$(requests)" -ge 2 ] && [ "$(failures)" -ge 2 ]' ||
  { e2e_log_since_mark; tail -n 20 "$e2e_tmp/launcher.err"; }
check "each try is one request and one line" eval '[ $(($(requests) - $(failures))) -ge 0 ] && [ $(($(requests) - $(failures))) -le 1 ]'

# The tries never hold the launcher: a drag moves it meanwhile.
check "while it tries, the launcher answers the player: a drag moves it" drag_window "$wid" $((x0 + 320)) $((y0 + 610)) 100 70 ||
  { e2e_geometry "$wid"; echo "  it is at $X,$Y, was at $x0,$y0"; }
xdotool mousemove 1900 1000
e2e_geometry "$wid"
x0=$X y0=$Y

# Nothing committed: the view is still hidden, so the artwork shows all of it.
whole_artwork() {
  e2e_screenshot "$artifacts/launcher-on-the-control.png"
  python3 "$windows_tests/artwork_check.py" "$artifacts/launcher-on-the-control.png" "$x0" "$y0" "$root_rgb" \
    "$windows_tests/../../res" "$minimise_X,$minimise_Y,$minimise_W,$minimise_H" "$close_X,$close_Y,$close_W,$close_H" \
    >"$e2e_tmp/shape.txt"
}
check "the artwork shows in the view's place until a page commits" wait_until 20 whole_artwork || cat "$e2e_tmp/shape.txt"

check "the program set the control's edge mode for itself" eval \
  'wine reg query "$emulation" /v "$exe_name" 2>/dev/null | tr -d "\r" | grep -Eq "REG_DWORD +0x2af9$"'

click_close
check "close ends the process" wait_until 20 e2e_gone "$pid"
no_engine="velnariquorleth: the browser control has no HTML engine here: no page can be shown"
check "that no page can be shown is said once" eval '[ "$(tr -d "\r" <"$e2e_tmp/launcher.err" | grep -cxF "$no_engine")" = 1 ]'
check "and nothing else is on stderr" eval \
  '! tr -d "\r" <"$e2e_tmp/launcher.err" | grep "^velnariquorleth:" | grep -vF -e "cannot load $E2E_LOGIN_URL: " -e "$no_engine"' ||
  tail -n 20 "$e2e_tmp/launcher.err"
wine_settles
e2e_finish
