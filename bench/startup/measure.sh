#!/usr/bin/env bash
# The startup benchmark: the launcher's whole process from exec to its first
# full paint, beside a bare GTK window of the same size, on a private Xvfb
# desktop with IceWM and the login site on loopback.
# Usage: bench/startup/measure.sh [path/to/velnariquorleth] [runs]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
launcher=${1:-$root/build/velnariquorleth}
runs=${2:-5}
source "$root/tests/e2e/desktop.sh"
e2e_require cc pkg-config
[ -x "$launcher" ] || { echo "no launcher at $launcher: build it first"; exit 1; }
baseline=$e2e_tmp/baseline
# shellcheck disable=SC2046
cc -O2 -o "$baseline" "$here/baseline.c" $(pkg-config --cflags --libs gtk+-3.0) || exit 1
e2e_start_desktop || exit 1
E2E_SOURCE_DIR=$root e2e_start_site || exit 1
python3 "$here/startup.py" "$launcher" "$baseline" "$runs"
