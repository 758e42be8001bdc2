#!/usr/bin/env bash
# The desktop benchmark (desktop_bench.py) on a private desktop: Xvfb with
# IceWM and a session bus in a network namespace of its own, the demo site on
# loopback.
# Usage: bench/desktop/measure.sh BUILD_DIR [runs] [trips] [results.json]
# BENCH_PICTURES=DIR keeps the pictures of the awaited screens there;
# BENCH_TRACE=SECONDS traces one start instead (see desktop_bench.py);
# BENCH_LAUNCHER_ENV=NAME=VALUE is set for the launcher only, BENCH_SURF_ENV
# for both surf rows.
# BUILD_DIR holds velnariquorleth, and bench/screenwatch and bench/bare_window.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e/desktop.sh"
e2e_private_network "$@"
build=$(cd "${1:?usage: measure.sh BUILD_DIR [runs] [trips] [results.json]}" && pwd)
runs=${2:-5}
trips=${3:-20}
out=${4:-}
e2e_require surf chromium
for program in velnariquorleth bench/screenwatch bench/bare_window; do
  [ -x "$build/$program" ] || { echo "no $build/$program: build it first"; exit 1; }
done

# surf's windows get the sizes of the pages they are set beside: the login
# view's, and the game page's (the game window is 3/4 of the work area's
# width and 0.65 of that high, its title bar 27 rows); Chromium is told its
# place and size on its command line.
screen=1920x1080
E2E_SCREEN=${screen}x24
width=${screen%x*}
game_w=$((width * 3 / 4))
game_h=$((game_w * 65 / 100 - 27))
mkdir -p "$e2e_tmp/icewm"
cat >"$e2e_tmp/icewm/winoptions" <<EOF
surf.geometry: 590x408+657+334
surf-game.geometry: ${game_w}x${game_h}+100+60
EOF
e2e_start_desktop || exit 1
E2E_SOURCE_DIR=$root e2e_start_own_site || exit 1

python3 "$here/desktop_bench.py" --launcher "$build/velnariquorleth" --baseline "$build/bench/bare_window" \
  --screenwatch "$build/bench/screenwatch" --surf "$(command -v surf)" --chromium "$(command -v chromium)" --site "http://127.0.0.1:$E2E_SITE_PORT" --runs "$runs" --trips "$trips" \
  ${out:+--out "$out"} ${BENCH_PICTURES:+--pictures "$BENCH_PICTURES"} ${BENCH_TRACE:+--trace "$BENCH_TRACE"} \
  ${BENCH_LAUNCHER_ENV:+--launcher-env "$BENCH_LAUNCHER_ENV"} ${BENCH_SURF_ENV:+--surf-env "$BENCH_SURF_ENV"}
