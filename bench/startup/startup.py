#!/usr/bin/env python3
"""Whole-process startup, side by side: from exec to the first full paint on
screen of the launcher's window, and of a bare GTK window of the same size.

Both programs write one line when their first frame has reached the X server
(the launcher when VELNARIQUORLETH_TRACE_PAINT is set):
    velnariquorleth: first paint "TITLE" WxH at SECONDS
SECONDS is CLOCK_MONOTONIC, the clock of time.monotonic() here, so exec to
paint is that value less the time taken just before the exec. The login page
loads after that paint and is not part of the figure.

Usage: startup.py LAUNCHER BASELINE [RUNS]   (on a running X display)
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r'^velnariquorleth: first paint "([^"]*)" (\d+)x(\d+) at ([0-9.]+)$')
TIMEOUT = 60.0


def first_paint(argv, title, env, cwd):
    """Seconds from exec to the first paint of the window called `title`."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, cwd=cwd, text=True)
    try:
        deadline = start + TIMEOUT
        for line in proc.stderr:
            m = LINE.match(line.strip())
            if m and m.group(1) == title:
                return float(m.group(4)) - start, (int(m.group(2)), int(m.group(3)))
            if time.monotonic() > deadline:
                break
        raise RuntimeError(f"{argv[0]}: no first paint of {title!r} within {TIMEOUT:.0f} s")
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    launcher, baseline = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    env = dict(os.environ, VELNARIQUORLETH_TRACE_PAINT="1", NO_AT_BRIDGE="1")
    with tempfile.TemporaryDirectory() as cwd:
        # One unmeasured launcher run warms the file cache and gives the size.
        _, size = first_paint([launcher, "cc"], "VelnariQuorleth", env, cwd)
        first_paint([baseline, str(size[0]), str(size[1])], "baseline", env, cwd)
        ours, base = [], []
        for _ in range(runs):  # interleaved, so both see the same machine
            ours.append(first_paint([launcher, "cc"], "VelnariQuorleth", env, cwd)[0])
            base.append(first_paint([baseline, str(size[0]), str(size[1])], "baseline", env, cwd)[0])
    ours_ms = statistics.median(ours) * 1000
    base_ms = statistics.median(base) * 1000
    print(f"window {size[0]}x{size[1]}, {runs} runs each, medians:")
    print(f"  launcher, exec to first paint:    {ours_ms:8.1f} ms  (runs: {' '.join(f'{t * 1000:.0f}' for t in ours)})")
    print(f"  bare GTK window, same size:       {base_ms:8.1f} ms  (runs: {' '.join(f'{t * 1000:.0f}' for t in base)})")
    print(f"  ratio: {ours_ms / base_ms:.2f} (target: at most 1.50)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
