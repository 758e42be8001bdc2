#!/usr/bin/env bash
# A player whose Windows user name is Chinese, on a Chinese Windows (code page
# 936): in a Wine prefix of its own, made for the user 张三 under zh_CN, the
# installer puts the program under C:\users\张三\...; the installer's
# Start-menu entry holds that path as the shell reads it back and starts the
# program; the desktop shortcut the program writes (through the wide
# interface) names it in UTF-16 in its item list, as Windows reads it.
# Usage: chinese_profile_test.sh SETUP.EXE LINK_TARGET.EXE
set -u
setup=${1:?usage: chinese_profile_test.sh SETUP.EXE LINK_TARGET.EXE}
link_target=${2:?usage: chinese_profile_test.sh SETUP.EXE LINK_TARGET.EXE}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAILED: run under tests/windows/run-under-wine"; exit 1; }
for tool in iconv lnkinfo localedef wine wineboot wineserver winepath; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/bootstrap --windows installs it)"
done
[ -f /usr/share/i18n/locales/zh_CN ] || e2e_skip "the locale sources are not installed (scripts/bootstrap --windows installs locales)"
[ -f "$setup" ] || { echo "FAILED: no installer at $setup (scripts/build-windows makes it)"; exit 1; }
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"
e2e_on_failure() { e2e_screenshot "$artifacts/chinese-profile-failed-$(date +%s%N).png"; }

# The player's own prefix, user name and language.
mkdir -p "$e2e_tmp/locale" "$e2e_tmp/home/Desktop"
localedef -i zh_CN -f UTF-8 "$e2e_tmp/locale/zh_CN.UTF-8" 2>"$e2e_tmp/localedef.log" || test -d "$e2e_tmp/locale/zh_CN.UTF-8" ||
  { echo "FAILED: no zh_CN locale"; cat "$e2e_tmp/localedef.log"; exit 1; }
export LOCPATH=$e2e_tmp/locale LC_ALL=zh_CN.UTF-8 USER=张三 LOGNAME=张三
export HOME=$e2e_tmp/home XDG_DESKTOP_DIR=$e2e_tmp/home/Desktop
export WINEPREFIX=$e2e_tmp/prefix WINEARCH=win64
ends_wine() { timeout 60 wineserver -k 2>/dev/null; timeout 60 wineserver -w 2>/dev/null; }
trap 'status=$?; ends_wine; (exit $status); e2e_cleanup' EXIT
wineboot -i >"$e2e_tmp/wineboot.log" 2>&1 || { echo "FAILED: no Wine prefix"; tail "$e2e_tmp/wineboot.log"; exit 1; }
wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
check "the prefix's user is 张三" test -d "$WINEPREFIX/drive_c/users/张三"
code_page() { wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null | tr -d '\r' | awk '$1 == "ACP" {print $3}'; }
check "and its code page 936" test "$(code_page)" = 936

wine "$setup" /S >"$e2e_tmp/setup.log" 2>&1
check "a silent install succeeds" test $? = 0
# The console speaks the code page.
windows_folder() { wine cmd /c echo "%$1%" 2>/dev/null | iconv -f CP936 -t UTF-8 | tr -d '\r'; }
local_appdata=$(windows_folder LOCALAPPDATA)
program_windows="$local_appdata\\Programs\\VelnariQuorleth\\velnariquorleth.exe"
echo "the program: $program_windows"
check "the program's path holds the user's name" eval '[[ "$program_windows" == *"\\张三\\"* ]]'
start_menu_entry="$(winepath -u "$(windows_folder APPDATA)")/Microsoft/Windows/Start Menu/Programs/VelnariQuorleth.lnk"
desktop_shortcut=$HOME/Desktop/VelnariQuorleth.lnk
lnk_field() { lnkinfo "$1" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p" | head -n1; }
# The target and arguments as the prefix's shell reads the link, one per line.
# (Z: is the root of this machine's files.)
read_back() { wine "$link_target" "Z:${1//\//\\}" 2>/dev/null | tr -d '\r'; }

# started_by WHAT COMMAND...: the launcher's window appears, and its close
# button ends it.
e2e_box LauncherClose close
started_by() {
  local what=$1 wid=
  shift
  xdotool mousemove 3 3
  "$@" >>"$e2e_tmp/program.log" 2>&1 &
  e2e_pids+=($!)
  find_it() { wid=$(e2e_find_window VelnariQuorleth); [ -n "$wid" ]; }
  check "$what starts the program" wait_until 60 find_it || return 1
  e2e_geometry "$wid"
  xdotool mousemove $((X + close_X + close_W / 2)) $((Y + close_Y + close_H / 2)) click 1
  check "$what: its close button ends it" wait_until 30 eval '[ -z "$(e2e_find_window VelnariQuorleth)" ]'
  timeout 60 wineserver -w
}
# holds_utf16 FILE NAME...: each name is in the file in UTF-16 (the item
# list's names, which Windows resolves a link by).
holds_utf16() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(any(n.encode("utf-16-le") not in d for n in sys.argv[2:]))' "$@"
}

check "the Start-menu entry holds the program's path and cc" test "$(read_back "$start_menu_entry")" = "$program_windows"$'\n'cc ||
  read_back "$start_menu_entry"
started_by "the Start-menu entry" wine start /unix "$start_menu_entry"
started_by "a start without arguments" wine "$program_windows"
check "which writes the desktop shortcut" test -s "$desktop_shortcut"
check "with the argument cc" test "$(lnk_field "$desktop_shortcut" 'Command line arguments')" = cc
check "naming each folder of the program's path in UTF-16, 张三 too" \
  holds_utf16 "$desktop_shortcut" users 张三 AppData Local Programs VelnariQuorleth velnariquorleth.exe
# Wine 8 reads a link by its narrow copy of the path alone, in the code page of
# the program that wrote it: for this program, whose code page is UTF-8, that
# copy reads as C:\users\寮犱笁\... in a code page 936 process (the shell,
# link_target.exe), through the wide interface as through the narrow one.
# Windows resolves the link by its item list; opening it under Wine in this
# prefix gives Wine's "找不到路径" box, so it is not tried here (the tester's
# script for a real Windows has it).
e2e_finish
