#!/usr/bin/env python3
"""The whole-process figures, read from the X server's screen pixels and
from /proc, with the launcher and its yardsticks side by side:

- exec -> the launcher's first frame on screen, beside a bare GTK window of
  the same size;
- exec -> the login page's pixels in the launcher's view, beside surf (a
  minimal WebKitGTK browser) opening the same URL in a window of the view's
  size;
- a click on a server link -> the game page's pixels, beside surf opening the
  same page, with the same login cookie, in a new window of the game page's
  size;
- the proportional memory (PSS) of each whole process tree once the login
  page shows; and the launcher's after twenty trips from the login page into
  a game and back.

Every start gets a fresh profile (HOME and XDG folders). Runs are
interleaved, so that every program sees the same machine; figures are
medians. A picture of each awaited screen is taken once, in an unmeasured
warm-up run, when it has settled; a measured run has reached that screen when
its pixels match the picture (nearly all of them, within a small tolerance,
so a caret's blink does not count).

Usage: desktop_bench.py --launcher P --baseline P --screenwatch P --site URL
       [--surf P] [--runs N] [--trips N] [--out FILE] [--pictures DIR]
on a running X display with IceWM, whose winoptions give surf's windows their
sizes (see measure.sh); the site is the demo site.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The launcher's login view inside its window, and the demo site's controls
# in it (the site is laid out for this view).
VIEW = (557, 334, 590, 408)
ACCOUNT_AT = (416, 112)
PASSWORD_AT = (416, 180)
LOGIN_BUTTON_AT = (416, 257)
SERVER_1_AT = (113, 167)
NEW_BADGE_AT = (108, 276)
GAME_TITLE_H = 27
PLAYER = "bench"
TIMEOUT = 90  # seconds for any one screen, on a loaded machine
SETTLE = 3.0  # seconds a shown page is left before its memory is read

# How alike a screen must be to its picture: share of pixels, tolerance per
# channel: all but a caret's blink or an ember's flight.
WHOLE = (0.995, 24)
GAME = (0.98, 24)


def run(*argv):
    return subprocess.run(argv, capture_output=True, text=True).stdout


class Watch:
    """The screenwatch helper: starts programs, clicks, and times screens."""

    def __init__(self, path, pictures):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.pictures = pictures
        self.pid = None

    def ask(self, *fields):
        self.proc.stdin.write("\t".join(str(f) for f in fields) + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().strip()
        if not answer or answer.startswith("error"):
            raise RuntimeError(f"screenwatch {fields[0]}: {answer or 'no answer'}")
        return answer

    def start(self, argv, env, cwd, argv0=None):
        self.ask("clearenv")
        for name, value in env.items():
            self.ask("env", f"{name}={value}")
        self.ask("cwd", cwd)
        answer = self.ask("start", argv[0], argv0 or argv[0], *argv[1:]).split()
        self.pid, self.mark = int(answer[1]), float(answer[2])
        return self.pid

    def stop(self):
        self.ask("stop")
        self.pid = None

    def click(self, x, y):
        self.mark = float(self.ask("click", x, y).split()[1])

    def wait(self, rect, picture, alike, timeout=TIMEOUT):
        answer = self.ask("wait", *rect, self.path(picture), alike[0], alike[1], timeout)
        return float(answer.split()[1]) if answer.startswith("matched") else None

    def film(self, rect, seconds, folder):
        self.ask("film", *rect, seconds, folder)
        return sorted(float(name[:-4]) for name in os.listdir(folder) if name.endswith(".ppm"))

    def capture(self, rect, picture):
        self.ask("capture", *rect, self.path(picture))

    def likeness(self, a, b, tolerance):
        return float(self.ask("likeness", self.path(a), self.path(b), tolerance).split()[1])

    def path(self, picture):
        return os.path.join(self.pictures, picture + ".ppm")

    def pixel(self, picture, x, y):
        with open(self.path(picture), "rb") as f:
            data = f.read()
        # "P6\nW H\n255\n" then RGB rows.
        header = data.split(b"\n", 3)
        width = int(header[1].split()[0])
        offset = len(b"\n".join(header[:3])) + 1 + 3 * (y * width + x)
        return tuple(data[offset:offset + 3])

    def settled(self, rect, picture, shown, alike, timeout=TIMEOUT):
        """Captures `picture` once the screen shows it (`shown` says so of a
        capture) and it no longer changes; False after the timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.capture(rect, picture + "-a")
            if shown(picture + "-a"):
                time.sleep(1.0)
                self.capture(rect, picture)
                if self.likeness(picture + "-a", picture, alike[1]) >= alike[0] and shown(picture):
                    return True
            time.sleep(0.25)
        return False


class Profile:
    """A fresh home for one start."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="bench-profile.")
        home = os.path.join(self.root, "home")
        self.env = {
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
        }
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(self.env[name], mode=0o700)
        for name in ("DISPLAY", "XAUTHORITY", "PATH", "LANG", "LC_ALL", "NO_AT_BRIDGE"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.env.setdefault("NO_AT_BRIDGE", "1")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)


def tree(pid):
    """pid and every process descended from it."""
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    stat = f.read()
                parents.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(name))
            except (OSError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(parents.get(p, []))
    return found


def pss(pid):
    """{process name: PSS in KiB} of the tree, and the total."""
    parts = {}
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                kib = next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
            with open(f"/proc/{p}/cmdline", "rb") as f:
                name = os.path.basename(f.read().split(b"\0")[0].decode(errors="replace")) or str(p)
        except (OSError, StopIteration):
            continue
        parts[name] = parts.get(name, 0) + kib
    return parts, sum(parts.values())


def settled_pss(pid, timeout=30):
    """pss() once the tree's total has stopped moving (two reads a second
    apart within 1 %): a page just shown still decodes, lays out and
    collects for a while, the longer the busier the machine."""
    time.sleep(SETTLE)
    parts, total = pss(pid)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(1.0)
        newer_parts, newer = pss(pid)
        if abs(newer - total) <= total / 100:
            return newer_parts, newer
        parts, total = newer_parts, newer
    return parts, total


def window_of(pid, name=None, timeout=TIMEOUT, exclude=()):
    """(id, x, y, width, height) of a visible window of the process."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        argv = ["xdotool", "search", "--onlyvisible", "--pid", str(pid)]
        if name:
            argv += ["--name", f"^{name}$"]
        for wid in run(*argv).split():
            if wid in exclude:
                continue
            shell = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell", wid).split())
            if int(shell.get("WIDTH", 0)) > 50:
                return wid, int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])
        time.sleep(0.1)
    raise RuntimeError(f"no window of process {pid} within {timeout} s")


def moon_box(x, y, width, height):
    """A box of the game page: the sky over its moon, and the moon's top,
    which the scene's first frame draws and no cloud crosses for a minute."""
    r = max(28, min(width, height) * 0.075)
    cx, cy = x + int(width * 0.74), y + int(height * 0.26)
    return (cx - 200, cy - int(r) - 50, 400, int(r) + 26)


def moon_shown(watch, picture, box):
    """The moon's gold under a dark sky: not the grey or white of a window
    or page that has not drawn the scene yet."""
    r, g, b = watch.pixel(picture, 200, box[3] - 10)
    sky = watch.pixel(picture, 200, 4)
    return r > 200 and g > 150 and b < r - 30 and max(sky) < 200 and sky[2] < 120


def is_gold(c):
    r, g, b = c
    return r > 180 and g > 110 and b < r / 2


class Bench:
    def __init__(self, args):
        self.a = args
        self.pictures = args.pictures or tempfile.mkdtemp(prefix="bench-pictures.")
        os.makedirs(self.pictures, exist_ok=True)
        self.w = Watch(args.screenwatch, self.pictures)
        self.site = args.site.rstrip("/")
        self.login_url = self.site + "/wdlogin"
        self.game_url = self.site + "/game?server_id=1"

    # ---- starts ---------------------------------------------------------
    def start_launcher(self, profile, extra=None):
        env = dict(profile.env, **dict(v.split("=", 1) for v in self.a.launcher_env), **(extra or {}))
        return self.w.start([self.a.launcher, "cc"], env, profile.root)

    def start_baseline(self, profile):
        return self.w.start([self.a.baseline, str(self.launcher_size[0]), str(self.launcher_size[1])], profile.env,
                            profile.root)

    def start_surf(self, profile, url, argv0="surf", cookie=False):
        if cookie:
            folder = os.path.join(profile.env["HOME"], ".surf")
            os.makedirs(folder, exist_ok=True)
            host = self.site.split("//", 1)[1].split(":")[0]
            with open(os.path.join(folder, "cookies.txt"), "w") as f:
                f.write(f"#HttpOnly_{host}\tFALSE\t/\tFALSE\t{int(time.time()) + 86400}\tplayer\t{PLAYER}\n")
        env = dict(profile.env, **dict(v.split("=", 1) for v in self.a.surf_env))
        return self.w.start([self.a.surf, url], env, profile.root, argv0=argv0)

    # ---- the launcher's road ---------------------------------------------
    def view_point(self, at):
        return self.view[0] + at[0], self.view[1] + at[1]

    def type_into(self, at, text):
        x, y = self.view_point(at)
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.2)
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "15", text)

    def log_in(self):
        """From the shown login page to the lobby; False if it never shows."""
        for _ in range(3):
            self.type_into(ACCOUNT_AT, PLAYER)
            self.type_into(PASSWORD_AT, "secret")
            run("xdotool", "key", "Return")
            if self.w.wait(self.view, "lobby", WHOLE, timeout=30) is not None:
                return True
        return False

    def back_to_login(self, game):
        """Closes the game window, answering its question Yes."""
        _, gx, gy, gw, _ = game
        run("xdotool", "mousemove", str(gx + gw - 28 + 14), str(gy + 11), "click", "1")
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            boxes = run("xdotool", "search", "--onlyvisible", "--name", "^提示$").split()
            if boxes and run("xdotool", "getactivewindow").strip() == boxes[0]:
                run("xdotool", "key", "y")
                break
            time.sleep(0.1)
        return self.w.wait(self.view, "login-again", (0.97, 24)) is not None

    def hand_over(self):
        """Clicks server 1 in the lobby: ms to the game page's pixels."""
        self.w.click(*self.view_point(SERVER_1_AT))
        return self.w.wait(self.game_box, "game", GAME)

    # ---- warm-up: places and pictures -------------------------------------
    def warm_up(self):
        with Profile() as p:
            pid = self.start_launcher(p)
            wid, x, y, width, height = window_of(pid, "VelnariQuorleth")
            self.launcher_size = (width, height)
            self.view = (x + VIEW[0], y + VIEW[1], VIEW[2], VIEW[3])
            self.band = (x, y, width, VIEW[1])  # the artwork above the view
            if not self.w.settled(self.view, "login", lambda pic: is_gold(self.w.pixel(pic, *LOGIN_BUTTON_AT)), WHOLE):
                raise RuntimeError("the launcher's login page did not settle")
            self.w.capture(self.band, "launcher")
            self.w.capture(self.view, "login-again")

            def lobby_shown(pic):
                r, g, b = self.w.pixel(pic, NEW_BADGE_AT[0] + 5, NEW_BADGE_AT[1] + 2)
                return g > r + 40

            for _ in range(3):
                self.type_into(ACCOUNT_AT, PLAYER)
                self.type_into(PASSWORD_AT, "secret")
                run("xdotool", "key", "Return")
                if self.w.settled(self.view, "lobby", lobby_shown, WHOLE, timeout=30):
                    break
            else:
                raise RuntimeError("the lobby did not show")
            self.w.click(*self.view_point(SERVER_1_AT))
            self.game = window_of(pid, "VelnariQuorleth", exclude=(wid,))
            _, gx, gy, gw, gh = self.game
            self.page_size = (gw, gh - GAME_TITLE_H)
            self.game_box = moon_box(gx, gy + GAME_TITLE_H, *self.page_size)
            if not self.w.settled(self.game_box, "game", lambda pic: moon_shown(self.w, pic, self.game_box), GAME):
                raise RuntimeError("the game page did not settle")
            self.back_to_login(self.game)
            self.w.stop()

        with Profile() as p:
            pid = self.start_baseline(p)
            _, x, y, width, _ = window_of(pid, "baseline")
            self.baseline_band = (x, y, width, VIEW[1])
            if not self.w.settled(self.baseline_band, "baseline", lambda pic: self.w.pixel(pic, 10, 10)[0] > 100,
                                  WHOLE):
                raise RuntimeError("the bare window did not show")
            self.w.stop()

        if not self.a.surf:
            return
        with Profile() as p:
            pid = self.start_surf(p, self.login_url)
            _, x, y, width, height = window_of(pid)
            if (width, height) != VIEW[2:]:
                raise RuntimeError(f"surf's window is {width}x{height}, not the view's size: check winoptions")
            self.surf_view = (x, y, width, height)
            if not self.w.settled(self.surf_view, "surf-login", lambda pic: is_gold(self.w.pixel(pic, *LOGIN_BUTTON_AT)),
                                  WHOLE):
                raise RuntimeError("surf's login page did not settle")
            self.w.stop()
        with Profile() as p:
            pid = self.start_surf(p, self.game_url, argv0="surf-game", cookie=True)
            _, x, y, width, height = window_of(pid)
            if (width, height) != self.page_size:
                raise RuntimeError(f"surf's game window is {width}x{height}, not {self.page_size}: check winoptions")
            self.surf_game_box = moon_box(x, y, width, height)
            if not self.w.settled(self.surf_game_box, "surf-game", lambda pic: moon_shown(self.w, pic, self.surf_game_box),
                                  GAME):
                raise RuntimeError("surf's game page did not settle")
            self.w.stop()

    # ---- where the time goes ------------------------------------------------
    def trace(self, seconds):
        """One start with the launcher's trace on and the view filmed: every
        step in ms since exec, with the engine's processes and the screen."""
        steps = []
        with Profile() as p:
            log = os.path.join(p.root, "trace.log")
            frames = os.path.join(p.root, "frames")
            os.makedirs(frames)
            self.w.ask("output", log)
            pid = self.start_launcher(p, {"VELNARIQUORLETH_TRACE_PAINT": "1"})
            self.w.ask("output")
            exec_at = self.w.mark
            frame = self.w.wait(self.band, "launcher", WHOLE)
            steps.append((frame, "screen: the launcher's first frame"))
            shots = self.w.film(self.view, seconds, frames)
            first_change = None
            for at in shots:
                picture = os.path.join(frames, f"{at:08.1f}")
                alike = self.w.likeness(os.path.relpath(picture, self.pictures), "login", WHOLE[1])
                if first_change is None and shots.index(at) > 0:
                    first_change = at
                    steps.append((at, "screen: the view's first change"))
                if alike >= WHOLE[0]:
                    steps.append((at, "screen: the login page in the view"))
                    break
            if self.log_in():
                self.w.click(*self.view_point(SERVER_1_AT))
                click_at = self.w.mark
                shown = self.w.wait(self.game_box, "game", GAME)
                steps.append(((click_at - exec_at) * 1000, "click on a server link"))
                if shown is not None:
                    steps.append(((click_at - exec_at) * 1000 + shown, "screen: the game page"))
            for child in tree(pid)[1:]:
                try:
                    with open(f"/proc/{child}/cmdline", "rb") as f:
                        name = os.path.basename(f.read().split(b"\0")[0].decode())
                    steps.append(((started_at(child) - exec_at) * 1000, f"process: {name} started (to 10 ms)"))
                except OSError:
                    pass
            self.w.stop()
            with open(log) as f:
                for line in f:
                    words = line.split()
                    if line.startswith("velnariquorleth: ") and len(words) > 3 and words[-2] == "at":
                        steps.append(((float(words[-1]) - exec_at) * 1000, " ".join(words[1:-2])))
        return sorted((s for s in steps if s[0] is not None), key=lambda s: s[0])

    # ---- measured runs ------------------------------------------------------
    def measure(self):
        r = {k: [] for k in ("launcher_frame", "baseline_frame", "launcher_page", "surf_page", "launcher_pss",
                             "surf_pss", "hand_over", "surf_game")}
        parts = {"launcher": [], "surf": []}
        for i in range(self.a.runs):
            with Profile() as p:
                pid = self.start_launcher(p)
                frame = self.w.wait(self.band, "launcher", WHOLE)
                page = self.w.wait(self.view, "login", WHOLE)
                if frame is None or page is None:
                    raise RuntimeError(f"run {i + 1}: the launcher's {'frame' if frame is None else 'page'} did not show")
                r["launcher_frame"].append(frame)
                r["launcher_page"].append(page)
                shares, total = settled_pss(pid)
                r["launcher_pss"].append(total)
                parts["launcher"].append(shares)
                if self.log_in():
                    r["hand_over"].append(self.hand_over())
                self.w.stop()
            with Profile() as p:
                self.start_baseline(p)
                r["baseline_frame"].append(self.w.wait(self.baseline_band, "baseline", WHOLE))
                self.w.stop()
            if self.a.surf:
                with Profile() as p:
                    pid = self.start_surf(p, self.login_url)
                    r["surf_page"].append(self.w.wait(self.surf_view, "surf-login", WHOLE))
                    shares, total = settled_pss(pid)
                    r["surf_pss"].append(total)
                    parts["surf"].append(shares)
                    self.w.stop()
                with Profile() as p:
                    self.start_surf(p, self.game_url, argv0="surf-game", cookie=True)
                    r["surf_game"].append(self.w.wait(self.surf_game_box, "surf-game", GAME))
                    self.w.stop()
            print(f"run {i + 1}: " + ", ".join(f"{k} {v[-1]:.0f}" for k, v in r.items() if v and v[-1] is not None),
                  file=sys.stderr, flush=True)
        return r, parts

    def trips(self):
        """PSS with the login page shown, and again after the trips."""
        times = []
        with Profile() as p:
            pid = self.start_launcher(p)
            if self.w.wait(self.view, "login", WHOLE) is None:
                raise RuntimeError("trips: the login page did not show")
            before_parts, before = settled_pss(pid)
            for n in range(self.a.trips):
                if not self.log_in():
                    raise RuntimeError(f"trip {n + 1}: the lobby did not show")
                t = self.hand_over()
                if t is None:
                    raise RuntimeError(f"trip {n + 1}: the game page did not show")
                times.append(t)
                if not self.back_to_login(self.game):
                    raise RuntimeError(f"trip {n + 1}: the login page did not come back")
            after_parts, after = settled_pss(pid)
            self.w.stop()
        return {"before": before, "after": after, "before_parts": before_parts, "after_parts": after_parts,
                "hand_over": times}


def started_at(pid):
    """When the process started, in CLOCK_MONOTONIC seconds (to 10 ms)."""
    with open(f"/proc/{pid}/stat") as f:
        ticks = int(f.read().rsplit(")", 1)[1].split()[19])
    boot_offset = time.clock_gettime(time.CLOCK_BOOTTIME) - time.monotonic()
    return ticks / os.sysconf("SC_CLK_TCK") - boot_offset


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--screenwatch", required=True)
    parser.add_argument("--site", required=True, help="the demo site, http://127.0.0.1:PORT")
    parser.add_argument("--surf", default=shutil.which("surf"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--trips", type=int, default=20)
    parser.add_argument("--trace", type=float, default=0,
                        help="instead of the figures, trace one start, filming the view for this many seconds")
    parser.add_argument("--launcher-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for the launcher only, to try a variant")
    parser.add_argument("--surf-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for surf only (WEBKIT_DISABLE_COMPOSITING_MODE=1: surf drawing on the processor too)")
    parser.add_argument("--out")
    parser.add_argument("--pictures", help="keep the pictures of the awaited screens in this folder")
    args = parser.parse_args()

    load_before = os.getloadavg()
    bench = Bench(args)
    bench.warm_up()
    if args.trace:
        for at, step in bench.trace(args.trace):
            print(f"{at:8.1f} ms  {step}")
        return 0
    r, parts = bench.measure()
    trips = bench.trips() if args.trips > 0 else None
    load_after = os.getloadavg()

    result = {"runs": args.runs, "load": [round(load_before[0], 1), round(load_after[0], 1)], "samples": r,
              "pss_parts": parts, "trips": trips}
    for key, values in r.items():
        result[key] = median(values)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(result, f, indent=1)

    def ms(v):
        return "n/a" if v is None else f"{v:.0f} ms"

    def mib(v):
        return "n/a" if v is None else f"{v / 1024:.0f} MiB"

    def runs(key):
        return " ".join("-" if v is None else f"{v:.0f}" for v in r[key])

    print(f"{args.runs} interleaved runs, medians; load average {load_before[0]:.1f} before, {load_after[0]:.1f} after")
    print(f"  exec -> first launcher frame: {ms(result['launcher_frame'])}  (runs: {runs('launcher_frame')})")
    print(f"  exec -> bare GTK window:      {ms(result['baseline_frame'])}  (runs: {runs('baseline_frame')})")
    print(f"  exec -> login page, launcher: {ms(result['launcher_page'])}  (runs: {runs('launcher_page')})")
    print(f"  exec -> login page, surf:     {ms(result['surf_page'])}  (runs: {runs('surf_page')})")
    print(f"  PSS, login page, launcher:    {mib(result['launcher_pss'])}  (runs: {runs('launcher_pss')} KiB)")
    for name, kib in sorted(parts["launcher"][-1].items()) if parts["launcher"] else []:
        print(f"      {name}: {mib(kib)}")
    print(f"  PSS, login page, surf:        {mib(result['surf_pss'])}  (runs: {runs('surf_pss')} KiB)")
    for name, kib in sorted(parts["surf"][-1].items()) if parts["surf"] else []:
        print(f"      {name}: {mib(kib)}")
    print(f"  click -> game page, launcher: {ms(result['hand_over'])}  (runs: {runs('hand_over')})")
    print(f"  exec -> game page, surf:      {ms(result['surf_game'])}  (runs: {runs('surf_game')})")
    if trips:
        print(f"  PSS after {args.trips} trips:          {mib(trips['after'])} (before: {mib(trips['before'])}; "
              f"hand-overs on the way: median {ms(median(trips['hand_over']))})")
        for name in sorted(set(trips["before_parts"]) | set(trips["after_parts"])):
            print(f"      {name}: {mib(trips['before_parts'].get(name))} -> {mib(trips['after_parts'].get(name))}")
    if not args.pictures:
        shutil.rmtree(bench.pictures, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
