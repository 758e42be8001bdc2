#!/usr/bin/env bash
# The installer under Wine, in tests/windows/run-under-wine's prefix, which it
# leaves as it found it: refused, in the player's language, on a Windows older
# than the program needs; a silent install for this user alone with its
# Start-menu entry and its uninstall key; the installed launcher; an upgrade
# that brings the operator's launcher.ini and keeps the player's settings; a
# silent uninstall that leaves nothing it installed.
# Usage: installer_test.sh SETUP.EXE BUILD_DIR (the Windows build, for its CPack configuration)
set -u
setup=${1:?usage: installer_test.sh SETUP.EXE BUILD_DIR}
build=${2:?usage: installer_test.sh SETUP.EXE BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
for tool in lnkinfo cpack localedef x86_64-w64-mingw32-windres x86_64-w64-mingw32-strip winepath; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/bootstrap --windows installs it)"
done
[ -f /usr/share/i18n/locales/zh_CN ] || e2e_skip "the locale sources are not installed (scripts/bootstrap --windows installs locales)"
[ -f "$setup" ] || { echo "FAILED: no installer at $setup (scripts/build-windows makes it)"; exit 1; }
setup_name=$(basename "$setup")
version=$(sed -n 's/^VelnariQuorleth-\(.*\)-setup\.exe$/\1/p' <<<"$setup_name")

# The player's folders, as Windows and as this machine name them.
windows_folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_appdata=$(windows_folder LOCALAPPDATA)
installed_windows="$local_appdata\\Programs\\VelnariQuorleth"
program_windows="$installed_windows\\velnariquorleth.exe"
installed=$(winepath -u "$installed_windows")
appdata=$(winepath -u "$(windows_folder APPDATA)")
start_menu_entry="$appdata/Microsoft/Windows/Start Menu/Programs/VelnariQuorleth.lnk"
desktop_shortcut=$HOME/Desktop/VelnariQuorleth.lnk
player_settings=$appdata/VelnariQuorleth/launcher.ini
games_folder=$WINEPREFIX/drive_c/Games
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VelnariQuorleth'
# Where the program asks, at its start, for the browser control's edge mode.
emulation='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
has_edge_mode() { wine reg query "$emulation" /v velnariquorleth.exe >/dev/null 2>&1; }
# Wine answers as Windows 7 in a fresh prefix; the installer is told which
# Windows it runs on, for its own name alone.
app_defaults="HKCU\\Software\\Wine\\AppDefaults\\$setup_name"
windows_version() { wine reg add "$app_defaults" /v Version /d "$1" /f >/dev/null 2>&1; }

# Whatever a failure left goes, so the tests after this one find the prefix as
# this one did.
restore_prefix() {
  local started
  for started in "${e2e_pids[@]}"; do kill "$started" 2>/dev/null; done
  wine reg delete "$key" /f >/dev/null 2>&1
  wine reg delete "$app_defaults" /f >/dev/null 2>&1
  # A program of an earlier test asked for the mode under the same name.
  if [ "$had_edge_mode" = 1 ]; then
    wine reg add "$emulation" /v velnariquorleth.exe /t REG_DWORD /d 11001 /f >/dev/null 2>&1
  else
    wine reg delete "$emulation" /v velnariquorleth.exe /f >/dev/null 2>&1
  fi
  rm -rf "$installed" "$games_folder"
  rm -f "$start_menu_entry" "$desktop_shortcut" "$player_settings"
  rmdir "$(dirname "$player_settings")" 2>/dev/null
  wine_settles
}
trap 'status=$?; restore_prefix; (exit $status); e2e_cleanup' EXIT
had_edge_mode=0
if has_edge_mode; then had_edge_mode=1; fi
wine reg delete "$emulation" /v velnariquorleth.exe /f >/dev/null 2>&1

has_key() { wine reg query "$key" >/dev/null 2>&1; }
# A value of the uninstall key, as reg prints it.
key_value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
lnk_field() {  # lnk_field FILE FIELD
  lnkinfo "$1" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p" | head -n1
}
files_in() { (cd "$1" 2>/dev/null && find . -type f | sort | tr '\n' ' '); }
nothing_installed() { [ ! -e "$installed" ] && [ ! -e "$start_menu_entry" ] && ! has_key; }
# setup [INSTALLER] ARGUMENTS: runs it to its end; its exit code in rc.
run_setup() {
  local installer=$1
  shift
  wine "$installer" "$@" >>"$e2e_tmp/setup.log" 2>&1
  rc=$?
}
# The uninstaller a silent uninstall in Apps & features runs (it goes on from a
# copy of itself in the temporary folder, so its own start returns at once).
uninstall_quietly() {
  local command path
  command=$(key_value QuietUninstallString)
  path=${command#\"}
  path=${path%%\"*}
  [ "$command" = "\"$path\" /S" ] || { echo "the quiet uninstall command is $command"; return 1; }
  wine "$path" /S >>"$e2e_tmp/setup.log" 2>&1
}

check "nothing of the program in the prefix to begin with" nothing_installed || exit 1

# On an older Windows: one message, in the player's language, and nothing installed.
windows_version win7
run_setup "$setup" /S
check "a silent install on Windows 7 is refused (exit code 2)" test "$rc" = 2
mkdir -p "$e2e_tmp/locale"
localedef -i zh_CN -f UTF-8 "$e2e_tmp/locale/zh_CN.UTF-8" 2>>"$e2e_tmp/setup.log" || test -d "$e2e_tmp/locale/zh_CN.UTF-8"
for case in "C.UTF-8|VelnariQuorleth Setup" "zh_CN.UTF-8|VelnariQuorleth 安装"; do
  locale=${case%%|*} title=${case#*|}
  LOCPATH=$e2e_tmp/locale LC_ALL=$locale wine "$setup" >>"$e2e_tmp/setup.log" 2>&1 &
  setup_pid=$!
  e2e_pids+=("$setup_pid")
  box=
  find_box() { box=$(e2e_find_window "$title"); [ -n "$box" ]; }
  if check "$locale: the refusal is a message titled \"$title\"" wait_until 60 find_box; then
    e2e_screenshot "$artifacts/refusal-$locale.png"
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
  fi
  check "$locale: the installer ends when it is read" wait_until 20 e2e_gone "$setup_pid"
  wait "$setup_pid"
  check "$locale: with exit code 2" test $? = 2
done
check "nothing installed on Windows 7" nothing_installed

# A silent install on Windows 10.
windows_version win10
run_setup "$setup" /S
check "a silent install succeeds" test "$rc" = 0
check "into %LOCALAPPDATA%\\Programs\\VelnariQuorleth: the program, its uninstaller, WebView2's loader and its licence" \
  test "$(files_in "$installed")" = "./Uninstall.exe ./WebView2-LICENSE.txt ./WebView2Loader.dll ./velnariquorleth.exe "
check "the loader is the SDK's, as it came" cmp -s "$installed/WebView2Loader.dll" "$build/WebView2Loader.dll"
# The program built, stripped: the same past the headers, where a strip writes its time.
x86_64-w64-mingw32-strip -o "$e2e_tmp/velnariquorleth.exe" "$build/velnariquorleth.exe"
is_the_program() {
  [ "$(stat -c %s "$1")" = "$(stat -c %s "$e2e_tmp/velnariquorleth.exe")" ] &&
    cmp -s -i 1024 "$1" "$e2e_tmp/velnariquorleth.exe"
}
check "the program is the one built, stripped" is_the_program "$installed/velnariquorleth.exe"
x86_64-w64-mingw32-windres -i "$installed/velnariquorleth.exe" -O rc 2>/dev/null | grep VALUE >"$e2e_tmp/version.txt"
for value in "ProductName\", \"VelnariQuorleth\"" "ProductVersion\", \"$version\"" "FileVersion\", \"$version\"" \
  "FileDescription\", \"VelnariQuorleth launcher\""; do
  check "its version resource: $value" grep -qF "VALUE \"$value" "$e2e_tmp/version.txt"
done
check "a Start-menu entry that starts the program" test "$(lnk_field "$start_menu_entry" 'Local path')" = "$program_windows"
check "with the argument cc" test "$(lnk_field "$start_menu_entry" 'Command line arguments')" = cc
for value in "DisplayName=VelnariQuorleth" "DisplayVersion=$version" "DisplayIcon=$program_windows,0" \
  "Publisher=VelnariQuorleth" "InstallLocation=$installed_windows" "UninstallString=\"$installed_windows\\Uninstall.exe\"" \
  "NoModify=0x1" "NoRepair=0x1"; do
  check "uninstall key: $value" test "$(key_value "${value%%=*}")" = "${value#*=}"
done
size_is_the_files() {
  local kib total
  kib=$(($(key_value EstimatedSize)))
  total=$((($(stat -c %s "$installed"/* | paste -sd+)) / 1024))
  echo "estimated $kib KiB, installed $total KiB"
  ((kib >= total - 2 && kib <= total + 2))
}
check "uninstall key: the size of what is installed" size_is_the_files

# The installed launcher, started as the installer's last page starts it.
xdotool mousemove 1900 1000
start_launcher "$program_windows"
check "the installed launcher shows its shape, artwork and buttons" wait_until 20 shape_matches ||
  cat "$e2e_tmp/shape.txt"
check "it puts its shortcut on the desktop" wait_until 20 test -s "$desktop_shortcut"
check "it asks for the browser control's edge mode" has_edge_mode
check "which starts the installed program" test "$(lnk_field "$desktop_shortcut" 'Local path')" = "$program_windows"
cp "$desktop_shortcut" "$e2e_tmp/installed-shortcut.lnk"
cp "$installed/velnariquorleth.exe" "$e2e_tmp/installed.exe"
run_setup "$setup" /S
check "while it runs a silent install is refused (exit code 2)" test "$rc" = 2
check "and the program stays as it was" cmp -s "$e2e_tmp/installed.exe" "$installed/velnariquorleth.exe"
click_close
check "the launcher closes" wait_until 20 e2e_gone "$pid"

# An operator's installer: their launcher.ini goes beside the program; one the
# launcher would not take stops the build.
printf '[Launcher]\r\nLoginPageUrl=https://login.operator.example/wdlogin\r\n' >"$e2e_tmp/operator.ini"
printf '[Launcher]\r\nLoginPageUrl=file:///C:/pages/login.html\r\n' >"$e2e_tmp/not-a-web-page.ini"
operator_installer() {  # operator_installer INI OUT_DIR
  cpack --config "$build/CPackConfig.cmake" -B "$2" -D CPACK_OPERATOR_LAUNCHER_INI="$1" >"$e2e_tmp/cpack.log" 2>&1
}
operator_installer "$e2e_tmp/not-a-web-page.ini" "$e2e_tmp/refused"
check "an installer with a launcher.ini naming no web page is not made" test $? != 0
says() { tr -s '\n ' ' ' <"$1" | grep -qF "$2"; }  # says FILE TEXT: TEXT, however the lines were broken
check "and the build says why" says "$e2e_tmp/cpack.log" "names no login page the launcher would take"
check "the operator's installer is made" operator_installer "$e2e_tmp/operator.ini" "$e2e_tmp/operator" ||
  cat "$e2e_tmp/cpack.log"

# The upgrade: the player's settings and the desktop shortcut stay.
mkdir -p "$(dirname "$player_settings")"
printf '[Launcher]\r\nLoginPageUrl=https://player.example/wdlogin\r\n' >"$player_settings"
cp "$player_settings" "$e2e_tmp/player.ini"
run_setup "$e2e_tmp/operator/$setup_name" /S
check "the upgrade succeeds" test "$rc" = 0
check "the operator's launcher.ini is beside the program" cmp -s "$e2e_tmp/operator.ini" "$installed/launcher.ini"
check "nothing else is added" test "$(files_in "$installed")" = \
  "./Uninstall.exe ./WebView2-LICENSE.txt ./WebView2Loader.dll ./launcher.ini ./velnariquorleth.exe "
check "the player's settings are kept" cmp -s "$e2e_tmp/player.ini" "$player_settings"
check "the desktop shortcut is kept" cmp -s "$e2e_tmp/installed-shortcut.lnk" "$desktop_shortcut"
check "the Start-menu entry is there" test -s "$start_menu_entry"
check "one uninstall key, for the new installation" test "$(key_value InstallLocation)" = "$installed_windows"

# The silent uninstall Apps & features runs.
check "the silent uninstall starts" uninstall_quietly
check "it removes every installed file, the Start-menu entry and the key" wait_until 60 nothing_installed ||
  { ls -la "$installed"; ls -la "$(dirname "$start_menu_entry")"; }
check "and the program's desktop shortcut" test ! -e "$desktop_shortcut"
check "and its browser control's edge mode" eval '! has_edge_mode'
check "the player's settings stay" cmp -s "$e2e_tmp/player.ini" "$player_settings"

# A folder of the player's choosing; a desktop shortcut to another copy of the
# program is not the uninstaller's.
run_setup "$setup" /S '/D=C:\Games\VelnariQuorleth'
check "a silent install into a folder of the player's choosing" test "$rc" = 0
check "the program is there" is_the_program "$games_folder/VelnariQuorleth/velnariquorleth.exe"
check "the uninstall key names it" test "$(key_value InstallLocation)" = 'C:\Games\VelnariQuorleth'
cp "$e2e_tmp/installed-shortcut.lnk" "$desktop_shortcut"
check "its silent uninstall starts" uninstall_quietly
uninstalled_from_games() { [ ! -e "$games_folder/VelnariQuorleth" ] && [ ! -e "$start_menu_entry" ] && ! has_key; }
check "it removes what it installed there" wait_until 60 uninstalled_from_games
check "and leaves the shortcut to the other copy" cmp -s "$e2e_tmp/installed-shortcut.lnk" "$desktop_shortcut"

e2e_finish
