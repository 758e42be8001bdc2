#!/usr/bin/env python3
"""The whole-process figures, read from the X server's screen pixels and
from /proc, with the launcher and its peers side by side:

- exec -> the first pixel: the launcher's first frame, a bare GTK window of
  its size painting one colour (the floor of any GTK program's start), and
  each browser's window changing from the desktop behind it;
- exec -> the login page's pixels: the launcher's view, and the same URL in a
  window of the view's size in surf (a minimal WebKitGTK browser) with
  compositing off, as the launcher itself draws without a GPU (the fair
  peer, the reference), surf as it starts (composited, GL emulated on the
  processor), and Chromium in app mode;
- the proportional memory (PSS) of each whole process tree once the login
  page shows; and the launcher's after twenty trips from the login page into
  a game and back;
- a click on a server link -> the game page's pixels in the game window,
  beside the reference surf opening the same page, with the same login
  cookie, in a new window of the game page's size.

Every start gets a fresh profile (HOME and XDG folders, Chromium's user data
folder) and finds its program's files in the page cache (they are read
through first: this machine pages out what was not used for a few seconds).
Runs are interleaved, so that every program sees the same machine;
figures are medians, and the load average is read before and after each
run. A picture of each awaited screen is taken once, in an unmeasured
warm-up run, when it has settled; a measured run has reached that screen
when its pixels match the picture (nearly all of them, within a small
tolerance, so a caret's blink does not count).

Usage: desktop_bench.py --launcher P --baseline P --screenwatch P --site URL
       [--surf P] [--chromium P] [--runs N] [--trips N] [--out FILE]
       [--pictures DIR]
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
SURF_AT = (657, 334)  # where measure.sh has IceWM put surf's login window
ACCOUNT_AT = (416, 112)
PASSWORD_AT = (416, 180)
LOGIN_BUTTON_AT = (416, 257)
SERVER_1_AT = (113, 167)
NEW_BADGE_AT = (108, 276)
GAME_TITLE_H = 27
PLAYER = "bench"
TIMEOUT = 90  # seconds for any one screen, on a loaded machine
SETTLE = 3.0  # seconds a shown page is left before its memory is read
PAUSE = 1.0  # seconds between one program's end and the next one's start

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

    def start(self, argv, env, cwd, argv0=None, output=None):
        self.ask("clearenv")
        for name, value in env.items():
            self.ask("env", f"{name}={value}")
        self.ask("cwd", cwd)
        if output:
            self.ask("output", output)
        answer = self.ask("start", argv[0], argv0 or argv[0], *argv[1:]).split()
        if output:
            self.ask("output")
        self.pid, self.mark = int(answer[1]), float(answer[2])
        return self.pid

    def stop(self):
        """Ends the program, and leaves the machine a moment to settle (the
        ended tree's memory freed, the X server's windows gone) so that the
        next start does not pay for this one's end."""
        self.ask("stop")
        self.pid = None
        time.sleep(PAUSE)

    def click(self, x, y):
        self.mark = float(self.ask("click", x, y).split()[1])

    def wait(self, rect, picture, alike, timeout=TIMEOUT):
        answer = self.ask("wait", *rect, self.path(picture), alike[0], alike[1], timeout)
        return float(answer.split()[1]) if answer.startswith("matched") else None

    def film(self, rect, seconds, folder):
        self.ask("film", *rect, seconds, folder)
        return sorted(float(name[:-4]) for name in os.listdir(folder) if name.endswith(".ppm"))

    def wait_change(self, rect, picture, alike, timeout=TIMEOUT):
        """ms until the rectangle is no longer `picture` (alike[0] of it)."""
        answer = self.ask("waitchange", *rect, self.path(picture), 1 - alike[0], alike[1], timeout)
        return float(answer.split()[1]) if answer.startswith("changed") else None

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
        for name in ("DISPLAY", "XAUTHORITY", "PATH", "LANG", "LC_ALL", "NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS"):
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


def process_name(pid):
    """The program's name; a browser helper's with its kind (--type=)."""
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        argv = [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    if len(argv) == 1:  # a title set over argv (Chromium's helpers)
        argv = argv[0].split(" ")
    name = os.path.basename(argv[0]) if argv else str(pid)
    kind = next((a.split("=", 1)[1] for a in argv[1:] if a.startswith("--type=")), None)
    return f"{name} {kind}" if kind else name


def pss(root):
    """{process name: PSS in KiB} of everything below `root` (the screen
    watcher, which the programs' helpers cannot escape), and the total. A
    name several processes share is given with their count ("name x2")."""
    kib_of, count_of = {}, {}
    for p in tree(root)[1:]:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                kib = next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
            name = process_name(p)
        except (OSError, StopIteration):
            continue
        kib_of[name] = kib_of.get(name, 0) + kib
        count_of[name] = count_of.get(name, 0) + 1
    parts = {(name if count_of[name] == 1 else f"{name} x{count_of[name]}"): kib for name, kib in kib_of.items()}
    return parts, sum(parts.values())


# The engine's libraries: a process elsewhere on the machine that maps them
# (another program's web view, a test beside us) takes a share of their pages,
# and every PSS read meanwhile comes out too low.
ENGINE_LIBRARIES = ("libwebkit2gtk-4.1.so", "libjavascriptcoregtk-4.1.so")


def foreign_engine_users(root):
    """Processes outside the tree below `root` that map the engine's libraries."""
    ours = set(tree(root))
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in ours:
            continue
        try:
            with open(f"/proc/{name}/maps") as f:
                if any(lib in line for line in f for lib in ENGINE_LIBRARIES):
                    found.append(int(name))
        except OSError:
            pass
    return found


def mapped_files(root):
    """The regular files the processes below `root` map: a program's
    executable, libraries and data."""
    files = set()
    for p in tree(root)[1:]:
        try:
            with open(f"/proc/{p}/maps") as f:
                for line in f:
                    parts = line.split(None, 5)
                    if len(parts) == 6 and parts[5].startswith("/") and not parts[5].rstrip().endswith("(deleted)"):
                        files.add(parts[5].rstrip())
        except OSError:
            pass
    return sorted(f for f in files if os.path.isfile(f))


def read_through(files):
    """Reads the files, so that a start finds them in the page cache: this
    machine's memory monitor pages out what a program left unused for some
    seconds, and a start between two measured ones of the same program
    would otherwise pay for the disk (the bare window's few pages stay,
    the launcher's own files went)."""
    for name in files:
        try:
            with open(name, "rb") as f:
                while f.read(4 << 20):
                    pass
        except OSError:
            pass


def settled_pss(root, timeout=30, quiet_wait=120):
    """pss() once the tree's total has stopped moving (two reads a second
    apart within 1 %): a page just shown still decodes, lays out and
    collects for a while, the longer the busier the machine. Read while no
    process outside the tree maps the engine's libraries, waiting for such a
    moment up to `quiet_wait` seconds; the parts say how many did if one
    never came: the third value."""
    time.sleep(SETTLE)
    quiet_deadline = time.monotonic() + quiet_wait
    while foreign_engine_users(root) and time.monotonic() < quiet_deadline:
        time.sleep(0.5)
    parts, total = pss(root)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(1.0)
        newer_parts, newer = pss(root)
        if abs(newer - total) <= total / 100:
            parts, total = newer_parts, newer
            break
        parts, total = newer_parts, newer
    return parts, total, len(foreign_engine_users(root))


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


def gold_button_shown(watch, picture):
    """The login page's gold button is drawn: wherever a browser's own bars
    put the page, so many gold pixels are the button and its text."""
    with open(watch.path(picture), "rb") as f:
        data = f.read()
    header = data.split(b"\n", 3)
    pixels = data[len(b"\n".join(header[:3])) + 1:]
    gold = sum(1 for i in range(0, len(pixels) - 2, 12) if is_gold(pixels[i:i + 3]))
    return gold * 4 > 3000


# The peers, each a row of the figures: the reference first.
SURF_NC = "surf_nc"  # surf with compositing off, as the launcher draws without a GPU
SURF = "surf"  # surf as it starts: composited, with GL emulated on the processor
CHROMIUM = "chromium"
PEERS = {
    SURF_NC: "surf, compositing off (WEBKIT_DISABLE_COMPOSITING_MODE=1)",
    SURF: "surf as it starts (composited, emulated GL)",
    CHROMIUM: "Chromium --app=URL",
}


class Bench:
    def __init__(self, args):
        self.a = args
        self.pictures = args.pictures or tempfile.mkdtemp(prefix="bench-pictures.")
        os.makedirs(self.pictures, exist_ok=True)
        self.w = Watch(args.screenwatch, self.pictures)
        self.site = args.site.rstrip("/")
        self.login_url = self.site + "/wdlogin"
        self.game_url = self.site + "/game?server_id=1"
        self.peers = [p for p in PEERS if (self.a.chromium if p == CHROMIUM else self.a.surf)]
        self.window = {}  # peer -> its window's rectangle on screen
        self.peer_log = os.path.join(self.pictures, "peers.log")  # the browsers' chatter
        self.game_box = self.surf_game_box = None
        self.files = {}  # program -> the files its tree mapped in the warm-up

    def note_files(self, program):
        self.files[program] = mapped_files(self.w.proc.pid)

    # ---- starts (each with its files read through first) --------------------
    def start_launcher(self, profile, extra=None):
        read_through(self.files.get("launcher", []))
        env = dict(profile.env, **dict(v.split("=", 1) for v in self.a.launcher_env), **(extra or {}))
        return self.w.start([self.a.launcher, "cc"], env, profile.root)

    def start_baseline(self, profile):
        read_through(self.files.get("baseline", []))
        return self.w.start([self.a.baseline, str(self.launcher_size[0]), str(self.launcher_size[1])], profile.env,
                            profile.root)

    def start_surf(self, profile, url, composited=True, argv0="surf", cookie=False):
        if cookie:
            folder = os.path.join(profile.env["HOME"], ".surf")
            os.makedirs(folder, exist_ok=True)
            host = self.site.split("//", 1)[1].split(":")[0]
            with open(os.path.join(folder, "cookies.txt"), "w") as f:
                f.write(f"#HttpOnly_{host}\tFALSE\t/\tFALSE\t{int(time.time()) + 86400}\tplayer\t{PLAYER}\n")
        env = dict(profile.env, **dict(v.split("=", 1) for v in self.a.surf_env))
        if not composited:
            env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
        return self.w.start([self.a.surf, url], env, profile.root, argv0=argv0, output=self.peer_log)

    def start_chromium(self, profile, url):
        # A window on the desktop (never --headless), at surf's place and size.
        x, y = SURF_AT
        argv = [self.a.chromium, f"--app={url}", "--user-data-dir=" + os.path.join(profile.root, "chromium"),
                "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-gpu", f"--window-size={VIEW[2]},{VIEW[3]}", f"--window-position={x},{y}"]
        if os.geteuid() == 0:
            argv.append("--no-sandbox")  # its sandbox refuses to run as root
        return self.w.start(argv, profile.env, profile.root, output=self.peer_log)

    def start_peer(self, peer, profile):
        read_through(self.files.get(peer, []))
        if peer == CHROMIUM:
            return self.start_chromium(profile, self.login_url)
        return self.start_surf(profile, self.login_url, composited=peer == SURF)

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

    def desktop_behind(self, peer):
        """Waits until the desktop shows at the peer's window's place (the
        last program's window gone), and names its picture: the peer's first
        pixels are the first change from it."""
        picture = f"{peer}-desktop"
        if self.w.wait(self.window[peer], picture, WHOLE, timeout=10) is None:
            raise RuntimeError(f"the desktop behind {peer}'s window did not come back")
        return picture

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
            self.note_files("launcher")
            self.back_to_login(self.game)
            self.w.stop()

        with Profile() as p:
            pid = self.start_baseline(p)
            _, x, y, width, _ = window_of(pid, "baseline")
            self.baseline_band = (x, y, width, VIEW[1])
            if not self.w.settled(self.baseline_band, "baseline", lambda pic: self.w.pixel(pic, 10, 10)[0] > 100,
                                  WHOLE):
                raise RuntimeError("the bare window did not show")
            self.note_files("baseline")
            self.w.stop()

        for peer in self.peers:
            with Profile() as p:
                pid = self.start_peer(peer, p)
                _, x, y, width, height = window_of(pid)
                if (width, height) != VIEW[2:]:
                    raise RuntimeError(f"{peer}'s window is {width}x{height}, not the view's size: check winoptions")
                self.window[peer] = (x, y, width, height)
                if not self.w.settled(self.window[peer], f"{peer}-login",
                                      lambda pic: gold_button_shown(self.w, pic), WHOLE):
                    raise RuntimeError(f"{peer}'s login page did not settle")
                self.note_files(peer)
                self.w.stop()
            # What its window's place shows before it starts: the desktop.
            time.sleep(1.0)
            self.w.capture(self.window[peer], f"{peer}-desktop")

        if SURF_NC not in self.peers:
            return
        with Profile() as p:
            pid = self.start_surf(p, self.game_url, composited=False, argv0="surf-game", cookie=True)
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
        step in ms since exec, with the engine's processes and the screen;
        then one hand-over, its steps also in ms since the click."""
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
            click_at = None
            if self.log_in():
                self.w.click(*self.view_point(SERVER_1_AT))
                click_at = (self.w.mark - exec_at) * 1000
                shown = self.w.wait(self.game_box, "game", GAME)
                steps.append((click_at, "click on a server link"))
                if shown is not None:
                    steps.append((click_at + shown, "screen: the game page"))
            for child in tree(self.w.proc.pid)[1:]:
                try:
                    steps.append(((started_at(child) - exec_at) * 1000,
                                  f"process: {process_name(child)} started (to 10 ms)"))
                except OSError:
                    pass
            self.w.stop()
            with open(log) as f:
                for line in f:
                    words = line.split()
                    if line.startswith("velnariquorleth: ") and len(words) > 3 and words[-2] == "at":
                        steps.append(((float(words[-1]) - exec_at) * 1000, " ".join(words[1:-2])))
        steps = sorted((s for s in steps if s[0] is not None), key=lambda s: s[0])
        return [(at, at - click_at if click_at is not None and at >= click_at else None, step) for at, step in steps]

    # ---- measured runs ------------------------------------------------------
    def measure(self):
        keys = ["launcher_frame", "baseline_frame", "launcher_page", "launcher_pss", "hand_over"]
        for peer in self.peers:
            keys += [f"{peer}_frame", f"{peer}_page", f"{peer}_pss"]
        if self.surf_game_box:
            keys.append("surf_nc_game")
        r = {k: [] for k in keys}
        parts = {name: [] for name in ["launcher"] + self.peers}
        loads = []
        crowded = 0  # reads taken while another process mapped the engine
        root = self.w.proc.pid
        for i in range(self.a.runs):
            load_before = os.getloadavg()[0]
            with Profile() as p:
                self.start_launcher(p)
                frame = self.w.wait(self.band, "launcher", WHOLE)
                page = self.w.wait(self.view, "login", WHOLE)
                if frame is None or page is None:
                    raise RuntimeError(f"run {i + 1}: the launcher's {'frame' if frame is None else 'page'} did not show")
                r["launcher_frame"].append(frame)
                r["launcher_page"].append(page)
                shares, total, others = settled_pss(root)
                r["launcher_pss"].append(total)
                parts["launcher"].append(shares)
                crowded += others > 0
                if self.log_in():
                    r["hand_over"].append(self.hand_over())
                self.w.stop()
            with Profile() as p:
                self.start_baseline(p)
                r["baseline_frame"].append(self.w.wait(self.baseline_band, "baseline", WHOLE))
                self.w.stop()
            for peer in self.peers:
                with Profile() as p:
                    desktop = self.desktop_behind(peer)
                    self.start_peer(peer, p)
                    r[f"{peer}_frame"].append(self.w.wait_change(self.window[peer], desktop, WHOLE))
                    r[f"{peer}_page"].append(self.w.wait(self.window[peer], f"{peer}-login", WHOLE))
                    shares, total, others = settled_pss(root)
                    r[f"{peer}_pss"].append(total)
                    parts[peer].append(shares)
                    crowded += others > 0
                    self.w.stop()
            if self.surf_game_box:
                with Profile() as p:
                    read_through(self.files.get(SURF_NC, []))
                    self.start_surf(p, self.game_url, composited=False, argv0="surf-game", cookie=True)
                    r["surf_nc_game"].append(self.w.wait(self.surf_game_box, "surf-game", GAME))
                    self.w.stop()
            loads.append((load_before, os.getloadavg()[0]))
            print(f"run {i + 1} (load {loads[-1][0]:.1f} -> {loads[-1][1]:.1f}): " +
                  ", ".join(f"{k} {v[-1]:.0f}" for k, v in r.items() if v and v[-1] is not None),
                  file=sys.stderr, flush=True)
        return r, parts, loads, crowded

    def trips(self):
        """PSS with the login page shown: before the trips, after the first
        (a first game brings in for good what the next ones reuse) and after
        the last."""
        times = []
        root = self.w.proc.pid
        first = first_parts = None
        crowded = 0
        with Profile() as p:
            self.start_launcher(p)
            if self.w.wait(self.view, "login", WHOLE) is None:
                raise RuntimeError("trips: the login page did not show")
            before_parts, before, others = settled_pss(root)
            crowded += others > 0
            for n in range(self.a.trips):
                if not self.log_in():
                    raise RuntimeError(f"trip {n + 1}: the lobby did not show")
                t = self.hand_over()
                if t is None:
                    raise RuntimeError(f"trip {n + 1}: the game page did not show")
                times.append(t)
                if not self.back_to_login(self.game):
                    raise RuntimeError(f"trip {n + 1}: the login page did not come back")
                if n == 0:
                    first_parts, first, others = settled_pss(root)
                    crowded += others > 0
            after_parts, after, others = settled_pss(root)
            crowded += others > 0
            self.w.stop()
        return {"before": before, "first": first, "after": after, "before_parts": before_parts,
                "first_parts": first_parts, "after_parts": after_parts, "hand_over": times, "crowded": crowded}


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
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--trips", type=int, default=20)
    parser.add_argument("--trace", type=float, default=0,
                        help="instead of the figures, trace one start, filming the view for this many seconds")
    parser.add_argument("--launcher-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for the launcher only, to try a variant")
    parser.add_argument("--surf-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for both surf rows")
    parser.add_argument("--out")
    parser.add_argument("--pictures", help="keep the pictures of the awaited screens in this folder")
    args = parser.parse_args()

    load_before = os.getloadavg()
    bench = Bench(args)
    bench.warm_up()
    if args.trace:
        print(f"load average {load_before[0]:.1f}")
        print("  since exec  since click  step")
        for at, since_click, step in bench.trace(args.trace):
            click = "" if since_click is None else f"{since_click:8.1f} ms"
            print(f"{at:8.1f} ms  {click:>11}  {step}")
        print(f"load average {os.getloadavg()[0]:.1f}")
        return 0
    r, parts, loads, crowded = bench.measure()
    trips = bench.trips() if args.trips > 0 else None
    load_after = os.getloadavg()

    result = {"runs": args.runs, "load": [round(load_before[0], 1), round(load_after[0], 1)],
              "run_loads": [[round(a, 1), round(b, 1)] for a, b in loads], "peers": bench.peers, "samples": r,
              "crowded_reads": crowded,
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

    def shares(name):
        for part, kib in sorted(parts[name][-1].items()) if parts[name] else []:
            print(f"      {part}: {mib(kib)}")

    print(f"{args.runs} interleaved runs, medians; load average {load_before[0]:.1f} before, {load_after[0]:.1f} after; "
          "each run's: " + ", ".join(f"{a:.1f}-{b:.1f}" for a, b in loads))
    print(f"  exec -> first pixel, launcher:    {ms(result['launcher_frame'])}  (runs: {runs('launcher_frame')})")
    print(f"  exec -> first pixel, bare GTK:    {ms(result['baseline_frame'])}  (runs: {runs('baseline_frame')})")
    for peer in bench.peers:
        print(f"  exec -> first pixel, {peer + ':':12} {ms(result[peer + '_frame'])}  (runs: {runs(peer + '_frame')})")
    print(f"  exec -> login page, launcher:     {ms(result['launcher_page'])}  (runs: {runs('launcher_page')})")
    for peer in bench.peers:
        print(f"  exec -> login page, {peer + ':':13} {ms(result[peer + '_page'])}  (runs: {runs(peer + '_page')})")
    if crowded:
        print(f"  ({crowded} memory reads were taken while another process mapped the engine: too low)")
    print(f"  PSS, login page, launcher:        {mib(result['launcher_pss'])}  (runs: {runs('launcher_pss')} KiB)")
    shares("launcher")
    for peer in bench.peers:
        print(f"  PSS, login page, {peer + ':':16} {mib(result[peer + '_pss'])}  (runs: {runs(peer + '_pss')} KiB)")
        shares(peer)
    print(f"  click -> game page, launcher:     {ms(result['hand_over'])}  (runs: {runs('hand_over')})")
    if "surf_nc_game" in r:
        print(f"  exec -> game page, surf_nc:       {ms(result['surf_nc_game'])}  (runs: {runs('surf_nc_game')})")
    if trips:
        print(f"  PSS after {args.trips} trips:              {mib(trips['after'])} (before: {mib(trips['before'])}; "
              f"after the first: {mib(trips['first'])}; hand-overs on the way: median {ms(median(trips['hand_over']))})")
        if trips["crowded"]:
            print(f"      ({trips['crowded']} of its reads taken while another process mapped the engine)")
        first_parts = trips["first_parts"] or {}
        for name in sorted(set(trips["before_parts"]) | set(first_parts) | set(trips["after_parts"])):
            print(f"      {name}: {mib(trips['before_parts'].get(name))} -> {mib(first_parts.get(name))} -> "
                  f"{mib(trips['after_parts'].get(name))}")
    if not args.pictures:
        shutil.rmtree(bench.pictures, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
