#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives exactly the tree a desktop
# expects; moved elsewhere as a whole, the installed program still finds its
# browser module, reads the operator's launcher.ini and shows the login page,
# and a start without arguments puts its shortcut and menu entry in place,
# the menu entry only until the tree's own is among the system's.
# Usage: install_test.sh BUILD_DIR PROGRAM_DIR MODULE_DIR DATADIR MANDIR
set -u
build=${1:?usage: install_test.sh BUILD_DIR PROGRAM_DIR MODULE_DIR DATADIR MANDIR}
programdir=$2 moduledir=$3 datadir=$4 mandir=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/../e2e/game_road.sh"
e2e_require cmake curl identify gzip
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

prefix=$e2e_tmp/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1; then
  echo "FAILED: cmake --install"
  cat "$e2e_tmp/install.log"
  exit 1
fi

docdir=$datadir/doc/velnariquorleth
expected=$(printf '%s\n' "$programdir/velnariquorleth" "$moduledir/velnariquorleth-webkit.so" \
  "$datadir/applications/velnariquorleth.desktop" "$datadir/metainfo/net.velnariquorleth.launcher.metainfo.xml" \
  $(for size in 16 22 24 32 48 64 128 256; do echo "$datadir/icons/hicolor/${size}x$size/apps/velnariquorleth.png"; done) \
  "$mandir/man6/velnariquorleth.6.gz" \
  "$docdir/copyright" "$docdir/changelog.gz" | sort)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
check "the installed tree is exactly the program, its module, its desktop files and its documents" \
  test "$actual" = "$expected" ||
  diff <(echo "$expected") <(echo "$actual")
check "the program is executable" test -x "$prefix/$programdir/velnariquorleth"
for size in 16 22 24 32 48 64 128 256; do
  check "the ${size}-pixel icon is ${size} x $size" \
    test "$(identify -format '%wx%h' "$prefix/$datadir/icons/hicolor/${size}x${size}/apps/velnariquorleth.png")" = "${size}x$size"
done
version=$("$prefix/$programdir/velnariquorleth" --version | awk '{print $2}')
check "the man page is a game's (section 6), compressed, and names version $version" \
  sh -c "gzip -dc '$prefix/$mandir/man6/velnariquorleth.6.gz' | grep -q '^\\.TH VELNARIQUORLETH 6 .*$version'"
check "the changelog is compressed and its latest entry is version $version" \
  sh -c "gzip -dc '$prefix/$docdir/changelog.gz' | head -n1 | grep -q '^velnariquorleth ($version) '"
check "the metadata's latest release is version $version" \
  grep -q "<release version=\"$version\"" "$prefix/$datadir/metainfo/net.velnariquorleth.launcher.metainfo.xml"
check "the desktop entry starts the launcher with cc" grep -qx 'Exec=velnariquorleth cc' \
  "$prefix/$datadir/applications/velnariquorleth.desktop"

# The whole tree moves; nothing in it names where it was installed.
moved=$e2e_tmp/moved
mv "$prefix" "$moved"
program=$moved/$programdir/velnariquorleth

# The operator's login page, in the system's configuration folder.
e2e_start_desktop || exit 1
e2e_start_site_on_free_port || exit 1
mkdir -p "$XDG_CONFIG_DIRS/velnariquorleth"
printf '[Launcher]\nLoginPageUrl=%s\n' "$E2E_LOGIN_URL" >"$XDG_CONFIG_DIRS/velnariquorleth/launcher.ini"

e2e_log_mark
start_launcher_with "$program" || exit 1
check "the login page is requested from the configured site" wait_until 60 e2e_logged "GET /wdlogin 200"
check "the login page is shown in the launcher's view" wait_until 60 login_page_shown
e2e_screenshot "$artifacts/installed-login.png"
check "a start without arguments puts the shortcut on the desktop" wait_until 10 test -s "$HOME/Desktop/VelnariQuorleth.lnk"
entry=$XDG_DATA_HOME/applications/velnariquorleth.desktop
check "and the menu entry, starting the moved program with cc" wait_until 10 grep -qx "Exec=$program cc" "$entry"
check "the browser module was loaded from the moved tree" \
  grep -q "$moved/$moduledir/velnariquorleth-webkit.so" "/proc/$launcher_pid/maps"

# Once the tree's own desktop entry is among the system's data folders (as a
# package's is), the next start without arguments leaves the menu to it: the
# entry it wrote before goes, and none is written.
xdotool windowactivate --sync "$launcher" 2>/dev/null
xdotool key alt+F4
check "the launcher ends with Alt+F4" wait_until 20 e2e_gone "$launcher_pid"
export XDG_DATA_DIRS="$moved/$datadir:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
shortcut_before=$(stat -c %i "$HOME/Desktop/VelnariQuorleth.lnk")
start_launcher_with "$program" || exit 1
check "a start without arguments writes the shortcut again" \
  wait_until 10 eval '[ "$(stat -c %i "$HOME/Desktop/VelnariQuorleth.lnk" 2>/dev/null)" != "$shortcut_before" ]'
check "and takes back its menu entry, which would hide the installed one" wait_until 10 test ! -e "$entry"
e2e_finish
