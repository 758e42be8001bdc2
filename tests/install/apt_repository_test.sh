#!/usr/bin/env bash
# The Debian package reaches players through an APT repository of the
# operator's (tools/apt-repository/publish): served on loopback, apt installs
# it from there as a player's system would (the keyring in /etc/apt/keyrings,
# a .sources entry with Signed-By), refuses a Release signed by any other key,
# takes a newer version signed during a key rotation with `apt-get upgrade`,
# and can go back to the earlier one. Version B is a second build of the
# sources at the next patch version (BUILD_B_DIR, kept between runs).
#
# apt and dpkg run for real, as root, in a mount namespace of their own whose
# /usr, /etc and /var are overlays on this test's folder (and /run a fresh
# tmpfs, so no daemon of the machine hears of them): the machine itself never
# sees the install, which other tests running beside this one would.
# Usage: apt_repository_test.sh BUILD_DIR BUILD_B_DIR
set -u
build=${1:?usage: apt_repository_test.sh BUILD_DIR BUILD_B_DIR}
build_b=${2:?usage: apt_repository_test.sh BUILD_DIR BUILD_B_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
source "$here/../e2e/desktop.sh"
# The loopback server and apt share a network of their own: nothing this
# test does can reach another machine.
e2e_private_network "$@"

for tool in cmake cpack dpkg-deb dpkg-query apt-get apt-ftparchive gpg gpgv gpgconf unshare mount python3; do
  command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (scripts/bootstrap installs it)"
done
[ "$(id -u)" = 0 ] || e2e_skip "apt and dpkg run as root, in a mount namespace of the test's own"
unshare --mount true 2>/dev/null || e2e_skip "no mount namespace can be made here"
case $(realpath "$e2e_tmp") in
  /usr/* | /etc/* | /var/*) echo "FAILED: the test's folder $e2e_tmp is inside what it overlays"; exit 1 ;;
esac

export GNUPGHOME=$e2e_tmp/gnupg TMPDIR=$e2e_tmp/tmp
mkdir -m 700 "$GNUPGHOME"
mkdir "$TMPDIR"
# gpg's agent is the test's as well, and ends with it.
trap 'status=$?; gpgconf --kill gpg-agent 2>/dev/null; (exit $status); e2e_cleanup' EXIT
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY
export DEBIAN_FRONTEND=noninteractive

step() {  # step LOG COMMAND...: runs COMMAND, its output in LOG, shown when it fails
  local log=$e2e_tmp/$1
  shift
  "$@" >"$log" 2>&1 && return 0
  echo "FAILED: $*"
  sed 's/^/  /' "$log"
  return 1
}

# ---- The two versions.
started=$SECONDS
step cpack-a.log cpack --config "$build/CPackConfig.cmake" -B "$e2e_tmp/package-a" || exit 1
deb_a=$(find "$e2e_tmp/package-a" -maxdepth 1 -name 'velnariquorleth_*.deb')
version_a=$(dpkg-deb -f "$deb_a" Version)
IFS=. read -r major minor patch <<<"$version_a"
version_b=$major.$minor.$((patch + 1))
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
c_compiler=$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
step configure-b.log cmake -S "$source" -B "$build_b" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_C_COMPILER="$c_compiler" -DVELNARIQUORLETH_VERSION="$version_b" \
  -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON || exit 1
jobs=$(nproc)
((jobs > 6)) && jobs=6
step build-b.log cmake --build "$build_b" -j "$jobs" || exit 1
step cpack-b.log cpack --config "$build_b/CPackConfig.cmake" -B "$e2e_tmp/package-b" || exit 1
deb_b=$(find "$e2e_tmp/package-b" -maxdepth 1 -name 'velnariquorleth_*.deb')
check "version B ($version_b) is a package of its own" test "$(dpkg-deb -f "$deb_b" Version)" = "$version_b" || exit 1
echo "both packages made in $((SECONDS - started)) s"

# ---- The keys: the operator's, the one it rotates to, and a stranger's.
new_key() {  # new_key NAME: prints the fingerprint of a new signing key without passphrase
  gpg --batch --passphrase '' --quick-gen-key "$1 <$1@velnariquorleth.invalid>" ed25519 sign 1d 2>/dev/null &&
    gpg --batch --with-colons --list-secret-keys "$1@velnariquorleth.invalid" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
key=$(new_key operator) && next_key=$(new_key rotated) && stranger=$(new_key stranger)
check "three signing keys made" test -n "$key" -a -n "$next_key" -a -n "$stranger" || exit 1

# ---- The repository on loopback.
repo=$e2e_tmp/repository
mkdir "$repo"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$repo" >"$e2e_tmp/server.out" 2>"$e2e_tmp/server.log" &
e2e_pids+=($!)
server_port() { sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$e2e_tmp/server.out"; }
check "the repository is served on loopback" wait_until 30 eval '[ -n "$(server_port)" ]' || exit 1
url=http://127.0.0.1:$(server_port)/
publish() { step publish.log "$source/tools/apt-repository/publish" --url "$url" "$repo" "$@"; }

# ---- The player's system, private to the test.
overlay=$e2e_tmp/system
mkdir "$overlay"
private() {  # private COMMAND...: runs COMMAND in the private system
  unshare --mount --propagation private -- bash -c '
    set -e
    for dir in usr etc var; do
      mkdir -p "$0/$dir.upper" "$0/$dir.work"
      mount -t overlay "private-$dir" -o "lowerdir=/$dir,upperdir=$0/$dir.upper,workdir=$0/$dir.work" "/$dir"
    done
    mount -t tmpfs private-run /run
    mkdir -p /run/lock
    for dir in /usr /etc /var; do [ "$(stat -f -c %T "$dir")" = overlayfs ]; done
    exec "$@"' "$overlay" "$@"
}
apt_options=(-q -o Dpkg::Use-Pty=0 -o "Acquire::http::Proxy::127.0.0.1=DIRECT")
installed_version() { private dpkg-query -W -f='${Version}' velnariquorleth 2>/dev/null; }
# What the machine's own packaging state looks like; the same after the test.
host_state() {
  sha256sum /var/lib/dpkg/status /var/log/dpkg.log
  ls -l /etc/apt/sources.list.d /etc/apt/keyrings /var/lib/apt/lists 2>&1
  ls -l /usr/games/velnariquorleth /usr/share/applications/velnariquorleth.desktop 2>&1
}
host_state >"$e2e_tmp/host.before"

# ---- Version A, from the operator's repository, added as the README tells
# players; it is the system's only source.
publish --key "$key" "$deb_a" || exit 1
step setup.log private sh -c "rm -f /etc/apt/sources.list /etc/apt/sources.list.d/* &&
  install -m 644 -D -t /etc/apt/keyrings '$repo/velnariquorleth-archive-keyring.gpg' &&
  install -m 644 -t /etc/apt/sources.list.d '$repo/velnariquorleth.sources'" || exit 1
check "apt-get update reads the signed repository" step update-a.log private apt-get "${apt_options[@]}" update
check "apt-get install installs version A" step install-a.log private apt-get "${apt_options[@]}" install -y velnariquorleth
check "version A is installed" test "$(installed_version)" = "$version_a"
check "its program says so" eval '[ "$(private /usr/games/velnariquorleth --version)" = "velnariquorleth $version_a" ]'
host_state >"$e2e_tmp/host.installed"
check "the machine itself sees none of it" diff -u "$e2e_tmp/host.before" "$e2e_tmp/host.installed"

# ---- The repository re-signed by a stranger, with B in it: refused.
publish --key "$stranger" "$deb_b" || exit 1
# apt keeps the indexes it verified last and only warns; --error-on=any makes
# that its exit status.
check "apt-get update refuses a Release signed by another key" \
  eval '! private apt-get "${apt_options[@]}" update --error-on=any >"$e2e_tmp/update-stranger.log" 2>&1'
check "... names the unknown key and keeps the indexes it had" \
  eval 'grep -q NO_PUBKEY "$e2e_tmp/update-stranger.log" && grep -q "repository is not updated" "$e2e_tmp/update-stranger.log"'
candidate() { private apt-cache policy velnariquorleth | sed -n 's/^ *Candidate: //p'; }
check "... so version B is no candidate" eval '[ "$(candidate)" = "$version_a" ]'
check "apt-get upgrade then takes nothing from it" step upgrade-stranger.log private apt-get "${apt_options[@]}" upgrade -y
check "version A stays" test "$(installed_version)" = "$version_a"

# ---- B signed by the operator's key and the next one (a rotation): taken.
publish --key "$key" --key "$next_key" "$deb_b" || exit 1
check "apt-get update takes the Release signed by both keys" step update-b.log private apt-get "${apt_options[@]}" update
check "apt-get upgrade installs version B" step upgrade-b.log private apt-get "${apt_options[@]}" upgrade -y
check "version B is installed" test "$(installed_version)" = "$version_b"
check "its program says so" eval '[ "$(private /usr/games/velnariquorleth --version)" = "velnariquorleth $version_b" ]'
check "version A is still offered, to go back to" step downgrade.log \
  private apt-get "${apt_options[@]}" install -y --allow-downgrades "velnariquorleth=$version_a"
check "version A is installed again" test "$(installed_version)" = "$version_a"

host_state >"$e2e_tmp/host.after"
check "the machine's packages, sources and lists are as they were" \
  diff -u "$e2e_tmp/host.before" "$e2e_tmp/host.after"
echo "test time: $((SECONDS - started)) s"
e2e_finish
