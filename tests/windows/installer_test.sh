#!/usr/bin/env bash
# The installer under Wine, in tests/windows/run-under-wine's prefix, which it
# leaves as it found it: refused, in the player's language, on a Windows older
# than the program needs; a silent install for this user alone with its
# Start-menu entry and its uninstall key; the installed launcher; an
# operator's installer, signed, that brings their launcher.ini, name and
# support address, and keeps the player's settings; a silent uninstall that
# leaves nothing it installed; folders it refuses or asks about; an upgrade
# from a version whose uninstaller was Uninstall.exe.
# Usage: installer_test.sh SETUP.EXE BUILD_DIR (the Windows build, for its CPack configuration)
set -u
setup=${1:?usage: installer_test.sh SETUP.EXE BUILD_DIR}
build=${2:?usage: installer_test.sh SETUP.EXE BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/launcher_checks.sh"
for tool in lnkinfo cpack localedef x86_64-w64-mingw32-windres x86_64-w64-mingw32-strip winepath osslsigncode openssl iconv; do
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
uninstaller=velnariquorleth-uninstall.exe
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
# A value of the uninstall key, as reg prints it (in the console's code page:
# ASCII only).
key_value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# A line of the key as a .reg file holds it, in UTF-8: "Name"="value".
key_holds() {
  rm -f "$e2e_tmp/key.reg"
  wine reg export "$key" 'C:\key.reg' /y >/dev/null 2>&1 && mv "$WINEPREFIX/drive_c/key.reg" "$e2e_tmp/key.reg" &&
    iconv -f UTF-16LE -t UTF-8 "$e2e_tmp/key.reg" | tr -d '\r' | grep -qxF "$1"
}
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
check "a silent install on Windows 7 is refused (exit code 3)" test "$rc" = 3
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
  check "$locale: with exit code 3" test $? = 3
done
check "nothing installed on Windows 7" nothing_installed

# A silent install on Windows 10.
windows_version win10
run_setup "$setup" /S
check "a silent install succeeds" test "$rc" = 0
check "into %LOCALAPPDATA%\\Programs\\VelnariQuorleth: the program and its uninstaller" \
  test "$(files_in "$installed")" = "./$uninstaller ./velnariquorleth.exe "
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
  "Publisher=VelnariQuorleth" "InstallLocation=$installed_windows" "UninstallString=\"$installed_windows\\$uninstaller\"" \
  "NoModify=0x1" "NoRepair=0x1" "URLInfoAbout=" "HelpLink="; do
  check "uninstall key: $value" test "$(key_value "${value%%=*}")" = "${value#*=}"
done
# size_is_ours FOLDER: the key's size is that of the files installed there
# (each rounded up to a KiB), whatever else the folder holds.
size_is_ours() {
  local kib total
  kib=$(($(key_value EstimatedSize)))
  total=$((($(cd "$1" && stat -c %s velnariquorleth.exe "$uninstaller" $(ls launcher.ini 2>/dev/null) | paste -sd+)) / 1024))
  echo "estimated $kib KiB, installed $total KiB"
  ((kib >= total && kib <= total + 3))
}
check "uninstall key: the size of what is installed" size_is_ours "$installed"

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
check "while it runs a silent install is refused (exit code 4)" test "$rc" = 4
check "and the program stays as it was" cmp -s "$e2e_tmp/installed.exe" "$installed/velnariquorleth.exe"
click_close
check "the launcher closes" wait_until 20 e2e_gone "$pid"

# An operator's installer: their launcher.ini goes beside the program, their
# name and support address into the uninstall entry and onto the pages, and
# their certificate (here a self-signed one) signs the program, the
# uninstaller and the installer. What the installer could not carry stops the
# build.
printf '[Launcher]\r\nLoginPageUrl=https://login.operator.example/wdlogin\r\n' >"$e2e_tmp/operator.ini"
printf '[Launcher]\r\nLoginPageUrl=file:///C:/pages/login.html\r\n' >"$e2e_tmp/not-a-web-page.ini"
publisher='星河 "Games" Ltd'
support_url='https://help.operator.example/support?lang=zh&from=setup'
password='correct horse, battery staple'
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Operator Test Signing" -addext extendedKeyUsage=codeSigning \
  -keyout "$e2e_tmp/signing.key" -out "$e2e_tmp/signing.pem" >>"$e2e_tmp/openssl.log" 2>&1 &&
  VELNARIQUORLETH_SIGNING_PASSWORD=$password openssl pkcs12 -export -inkey "$e2e_tmp/signing.key" -in "$e2e_tmp/signing.pem" \
    -passout env:VELNARIQUORLETH_SIGNING_PASSWORD -out "$e2e_tmp/signing.p12" >>"$e2e_tmp/openssl.log" 2>&1 ||
  { echo "FAILED: no test certificate"; cat "$e2e_tmp/openssl.log"; exit 1; }
# operator_installer OUT_DIR [NAME=VALUE...]: cpack with the operator's values
# (CPACK_OPERATOR_NAME), their password in the environment.
operator_installer() {
  local out=$1 definitions=() value
  shift
  for value in "$@"; do definitions+=(-D "CPACK_OPERATOR_$value"); done
  VELNARIQUORLETH_SIGNING_PASSWORD=$password cpack --config "$build/CPackConfig.cmake" -B "$out" "${definitions[@]}" \
    >"$e2e_tmp/cpack.log" 2>&1
}
says() { tr -s '\n ' ' ' <"$1" | grep -qF "$2"; }  # says FILE TEXT: TEXT, however the lines were broken
for case in "LAUNCHER_INI=$e2e_tmp/not-a-web-page.ini|names no login page the launcher would take" \
  'PUBLISHER=Games $INSTDIR|is no name the installer can show' \
  'SUPPORT_URL=javascript:alert(1)|is no address the installer can show' \
  'SUPPORT_URL=https://help.example/a b|is no address the installer can show' \
  "SIGNING_CERTIFICATE=$e2e_tmp/no-such.p12|is not a file"; do
  operator_installer "$e2e_tmp/refused" "${case%%|*}"
  check "no installer with ${case%%|*}" test $? != 0
  check "and the build says why: ${case#*|}" says "$e2e_tmp/cpack.log" "${case#*|}"
done
VELNARIQUORLETH_SIGNING_PASSWORD= cpack --config "$build/CPackConfig.cmake" -B "$e2e_tmp/refused" \
  -D CPACK_OPERATOR_SIGNING_CERTIFICATE="$e2e_tmp/signing.p12" >"$e2e_tmp/cpack.log" 2>&1
check "no installer signed with a wrong password" test $? != 0
check "and the build says what it could not sign" says "$e2e_tmp/cpack.log" "velnariquorleth.exe could not be signed"
(unset VELNARIQUORLETH_SIGNING_PASSWORD; cpack --config "$build/CPackConfig.cmake" -B "$e2e_tmp/refused" \
  -D CPACK_OPERATOR_SIGNING_CERTIFICATE="$e2e_tmp/signing.p12" >"$e2e_tmp/cpack.log" 2>&1)
check "nor with no password given" test $? != 0
check "and the build says where it goes" says "$e2e_tmp/cpack.log" "in the environment variable VELNARIQUORLETH_SIGNING_PASSWORD"
check "the operator's installer is made" operator_installer "$e2e_tmp/operator" "LAUNCHER_INI=$e2e_tmp/operator.ini" \
  "PUBLISHER=$publisher" "SUPPORT_URL=$support_url" "SIGNING_CERTIFICATE=$e2e_tmp/signing.p12" ||
  cat "$e2e_tmp/cpack.log"
check "the certificate's password is in no line of its build" eval '! grep -rqF "$password" "$e2e_tmp/cpack.log" "$e2e_tmp/operator"'
signed() { osslsigncode verify -CAfile "$e2e_tmp/signing.pem" -in "$1" >"$e2e_tmp/verify.log" 2>&1 || { cat "$e2e_tmp/verify.log"; return 1; }; }
check "the operator's installer carries their signature" signed "$e2e_tmp/operator/$setup_name"

# The upgrade: the player's settings and the desktop shortcut stay.
mkdir -p "$(dirname "$player_settings")"
printf '[Launcher]\r\nLoginPageUrl=https://player.example/wdlogin\r\n' >"$player_settings"
cp "$player_settings" "$e2e_tmp/player.ini"
run_setup "$e2e_tmp/operator/$setup_name" /S
check "the upgrade succeeds" test "$rc" = 0
check "the operator's launcher.ini is beside the program" cmp -s "$e2e_tmp/operator.ini" "$installed/launcher.ini"
check "nothing else is added" test "$(files_in "$installed")" = "./launcher.ini ./$uninstaller ./velnariquorleth.exe "
check "the program carries the operator's signature" signed "$installed/velnariquorleth.exe"
check "so does the uninstaller" signed "$installed/$uninstaller"
for value in "Publisher=$publisher" "URLInfoAbout=$support_url" "HelpLink=$support_url"; do
  value=${value//\"/\\\"}
  check "uninstall key: $value" key_holds "\"${value%%=*}\"=\"${value#*=}\""
done
check "uninstall key: the size of what is installed" size_is_ours "$installed"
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
rm -f "$desktop_shortcut"

# Folders a silent install refuses, with an exit code that says why: one
# holding another program's files (its own Uninstall.exe among them), and a
# /D= the installer could not take, which would leave it the default folder.
other=$games_folder/Other
mkdir -p "$other/data"
printf 'the other program' >"$other/Uninstall.exe"
printf 'its data' >"$other/data/save.dat"
others_files=$(files_in "$other")
for case in 'C:\Games\Other|5' 'C:\|6' 'C:/Games/VelnariQuorleth|6' 'Games\VelnariQuorleth|6' 'C:\windows\notepad.exe|6'; do
  run_setup "$setup" /S "/D=${case%|*}"
  check "a silent install into ${case%|*} is refused (exit code ${case#*|})" test "$rc" = "${case#*|}"
done
check "nothing is installed" nothing_installed
check "not one of the other program's files is touched" test "$(files_in "$other")" = "$others_files"
check "its Uninstall.exe is its own" cmp -s <(printf 'the other program') "$other/Uninstall.exe"
# A file it cannot write (here a folder in the program's place, in a folder of
# ours) stops it, and no uninstall entry says it installed.
mkdir -p "$games_folder/Blocked/velnariquorleth.exe"
touch "$games_folder/Blocked/$uninstaller"
run_setup "$setup" /S '/D=C:\Games\Blocked'
check "a silent install that cannot write the program fails (exit code 2)" test "$rc" = 2
check "with no uninstall entry" eval '! has_key'
rm -rf "$games_folder/Blocked"

# Run with its pages, the installer asks about that folder, No by default; the
# operator's name and address are on its pages.
wine "$e2e_tmp/operator/$setup_name" '/D=C:\Games\Other' >>"$e2e_tmp/setup.log" 2>&1 &
setup_pid=$!
e2e_pids+=("$setup_pid")
setup_windows() { xdotool search --onlyvisible --name '^VelnariQuorleth Setup' 2>/dev/null | wc -l; }
shows_windows() { [ "$(setup_windows)" = "$1" ]; }
ask() {  # ask: the directory page's Install, then the question
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^VelnariQuorleth Setup' | head -n1)" key Return &&
    wait_until 20 shows_windows 2
}
if check "its welcome page shows" wait_until 60 shows_windows 1; then
  e2e_screenshot "$artifacts/welcome.png"
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^VelnariQuorleth Setup' | head -n1)" key Return
  if check "Install on the folder of another program asks first" ask; then
    e2e_screenshot "$artifacts/folder-question.png"
    xdotool key Return
    check "No keeps the folder page" wait_until 20 shows_windows 1
    check "with nothing installed" test "$(files_in "$other")" = "$others_files"
    check "asked again, Yes installs" ask && xdotool key y
    installed_there() { [ -s "$other/$uninstaller" ] && has_key; }
    if check "into that folder" wait_until 60 installed_there; then
      # The last page, where its Run box (focused) is left unticked.
      wait_until 20 shows_windows 1 && e2e_screenshot "$artifacts/finish.png"
      xdotool key space key Return
    fi
  fi
fi
check "the installer ends" wait_until 20 e2e_gone "$setup_pid"
wait "$setup_pid"
check "with exit code 0" test $? = 0
check "beside the other program's files, which are as they were" \
  test "$(files_in "$other")" = "$others_files./launcher.ini ./$uninstaller ./velnariquorleth.exe "
check "the size counts only what was installed" size_is_ours "$other"
check "its silent uninstall starts" uninstall_quietly
removed_ours() { [ ! -e "$other/velnariquorleth.exe" ] && ! has_key; }
check "it removes what it installed" wait_until 60 removed_ours
check "and leaves the other program's files" test "$(files_in "$other")" = "$others_files"

# An upgrade from a version whose uninstaller was Uninstall.exe: that one
# removes its files, then goes itself; a file of the player's in the folder
# stays, and stays out of the size.
run_setup "$setup" /S
mv "$installed/$uninstaller" "$installed/Uninstall.exe"
wine reg add "$key" /v UninstallString /d "\"$installed_windows\\Uninstall.exe\"" /f >/dev/null 2>&1
wine reg add "$key" /v QuietUninstallString /d "\"$installed_windows\\Uninstall.exe\" /S" /f >/dev/null 2>&1
mkdir -p "$installed/screenshots"
truncate -s 20M "$installed/screenshots/shot.png"
run_setup "$setup" /S
check "the upgrade from Uninstall.exe succeeds" test "$rc" = 0
check "and leaves no Uninstall.exe" \
  test "$(files_in "$installed")" = "./screenshots/shot.png ./$uninstaller ./velnariquorleth.exe "
check "its uninstall entry names the new uninstaller" \
  test "$(key_value UninstallString)" = "\"$installed_windows\\$uninstaller\""
check "whose size counts only what was installed" size_is_ours "$installed"

e2e_finish
