#!/usr/bin/env bash
# The Debian package, made by CPack from the build: lintian finds nothing to
# hold against it, it depends on the libraries its program and module link
# and on the fonts its texts need, and its contents, unpacked into a root of
# their own, show the login page (named in the environment). A start with
# only a GTK option is not a start without arguments: it writes no shortcut.
# Usage: package_test.sh BUILD_DIR MODULE_DIR
set -u
build=${1:?usage: package_test.sh BUILD_DIR MODULE_DIR}
moduledir=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/desktop.sh"
source "$here/../e2e/game_road.sh"
e2e_require cpack dpkg-deb dpkg-shlibdeps file curl lintian
artifacts=${E2E_ARTIFACTS:-$e2e_tmp/artifacts}
mkdir -p "$artifacts"

if ! cpack --config "$build/CPackConfig.cmake" -B "$e2e_tmp/package" >"$e2e_tmp/cpack.log" 2>&1; then
  echo "FAILED: cpack"
  cat "$e2e_tmp/cpack.log"
  exit 1
fi
deb=$(find "$e2e_tmp/package" -maxdepth 1 -name 'velnariquorleth_*.deb' | head -n1)
check "cpack made the package" test -n "$deb" || exit 1
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
# What a Debian maintainer would hold against it: lintian's errors and
# warnings, and its notes on the hardening of the program and the module.
lintian_passes() {
  lintian --fail-on error,warning --display-info "$deb" >"$e2e_tmp/lintian.out" 2>&1
  local status=$?
  grep -v 'running with root privileges' "$e2e_tmp/lintian.out" | sed 's/^/  lintian: /'
  return $status
}
check "lintian finds no error or warning" lintian_passes
check "nor a missing hardening flag" eval '! grep -q " hardening-" "$e2e_tmp/lintian.out"'
check "the description is a summary and lines of text, no list" \
  eval '! dpkg-deb -f "$deb" Description | grep -q ";"'

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The program links GTK; WebKit comes only through the module.
for package in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libpango-1.0-0 libcairo2 libpixman-1-0 fonts-dejavu-core fonts-wqy-microhei; do
  check "depends on $package" grep -Eq "(^|, )$package( |,|$)" <<<"$depends"
done
# Every dependency, or one of its alternatives, is a package of this system.
satisfiable() {
  local group alternative name
  while read -r group; do
    local found=false
    for alternative in ${group//|/ }; do
      name=${alternative%% *}
      [ "$name" = "${name#(}" ] || continue  # a version bound
      dpkg-query -W -f='${db:Status-Status}\n' "$name" 2>/dev/null | grep -qx installed && found=true
    done
    $found || { echo "  nothing installed gives: $group"; return 1; }
  done < <(sed 's/, /\n/g' <<<"$depends")
}
check "every dependency is met on this system" satisfiable

root=$e2e_tmp/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/games/velnariquorleth
check "the program is in usr/games, as its section (games) expects" \
  eval 'test -x "$program" && [ "$(dpkg-deb -f "$deb" Section)" = games ]'
check "the module is in usr/$moduledir" test -f "$root/usr/$moduledir/velnariquorleth-webkit.so"
check "the desktop entry is in usr/share/applications" test -f "$root/usr/share/applications/velnariquorleth.desktop"
check "the program is stripped" sh -c "file -L '$program' | grep -q ', stripped'"

e2e_start_desktop || exit 1
e2e_start_site_on_free_port || exit 1
export VELNARIQUORLETH_LOGIN_URL=$E2E_LOGIN_URL
e2e_log_mark
start_launcher_with "$program" "--display=$DISPLAY" || exit 1
check "the login page is requested from the site named in the environment" wait_until 60 e2e_logged "GET /wdlogin 200"
check "the login page is shown in the launcher's view" wait_until 60 login_page_shown
e2e_screenshot "$artifacts/package-login.png"
check "a GTK option alone writes no shortcut" test -z "$(ls -A "$HOME/Desktop")"
e2e_finish
