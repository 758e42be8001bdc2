"""A stand-in for the game operator's site: login, server list, game page.

Standard library only. Any non-empty account name logs in; the session is a
cookie holding the name. Every request is logged to stderr and kept for
/__log, so end-to-end tests can see what the launcher asked for; a game page's
line also names the player it was made for. /__faults switches on, at run time,
the misbehaviour the fault tests need: a login page held back until released,
a login page that hands over odd URLs, a game page that never yields, a login
page that does what real pages do to their browser (downloads, other schemes,
script-opened windows), a game page that holds back its unloading, and the
hostile pages of hostile_pages.py.
"""

import collections
import email.utils
import hashlib
import html
import http.server
import os
import re
import string
import sys
import threading
import time
import urllib.parse

import hostile_pages
import modern_pages

STATIC_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "static")
STATIC_TYPES = {
    "game.js": "text/javascript; charset=utf-8",
    "modern.js": "text/javascript; charset=utf-8",
    "emblem.svg": "image/svg+xml",
    "site.css": "text/css; charset=utf-8",
}
STATIC_MAX_AGE = 3600
LOG_LINES_KEPT = 1000
NAME_LIMIT = 32
# Hand-over URLs can be far longer than the 64 KiB request line that
# http.server accepts.
REQUEST_LINE_LIMIT = 1024 * 1024
LOGGED_PATH_LIMIT = 400
# A held login page is answered at the latest after this, so a test that
# forgets to release it cannot hang the launcher for ever.
HOLD_LIMIT_SECONDS = 120
LONG_URL_LENGTH = 100_000
SERVER_ID_DIGITS = 9
# Request bodies are login forms: a few hundred bytes.
BODY_LIMIT = 64 * 1024
# The tests' control endpoints: only for this machine's own clients, never
# for a page of another site (or a name rebound to 127.0.0.1) in a browser.
CONTROL_PATHS = ("/__faults", "/__log")

SERVERS = [
    (1, "赤焰", "hot"), (2, "玄霜", "ok"), (3, "青冥", "ok"), (4, "紫电", "new"),
    (5, "金戈", "ok"), (6, "铁马", "hot"), (7, "烽火", "ok"), (8, "长歌", "ok"),
    (9, "落雁", "ok"), (10, "惊鸿", "new"), (11, "苍澜", "ok"), (12, "星陨", "new"),
]
STATUS_TEXT = {"hot": "火爆", "ok": "流畅", "new": "新服"}

HEAD = """<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>$title</title>
<link rel="stylesheet" href="/static/site.css">
</head>
"""

NEWS = """<aside class="news">
  <img class="emblem" src="/static/emblem.svg" alt="">
  <h1>焰陵纪元</h1>
  <p class="tag">烽火再燃 · 群雄逐鹿</p>
  <ul class="notes">
    <li><b>[公告]</b>新服「星陨」今日十点火爆开启</li>
    <li><b>[活动]</b>登录七日，领取赤金坐骑</li>
    <li><b>[维护]</b>每周二早六点例行维护</li>
    <li><b>[提示]</b>请勿向他人透露账号密码</li>
  </ul>
</aside>
"""

LOGIN_FORM = """<main class="login">
  <h2>账号登录</h2>
  <form method="post" action="$action" autocomplete="off">
    <label class="field"><span>账号</span><input name="account" maxlength="32" value="$account" autofocus></label>
    <label class="field"><span>密码</span><input type="password" name="password" maxlength="64"></label>
    <p class="error">$error</p>
    <button class="button" type="submit">登录</button>
  </form>
  <p class="links"><a href="$action">注册账号</a><a href="$action">忘记密码</a></p>
</main>
"""

LOGIN_PAGE = string.Template(HEAD + """<body class="panel">
<div class="frame">
""" + NEWS + LOGIN_FORM + """</div>
</body>
</html>
""")

FRAMED_PAGE = string.Template(HEAD + """<body class="panel">
<div class="frame">
""" + NEWS + """<div class="framed"><iframe src="/wdlogin/form" title="登录" scrolling="no"></iframe></div>
</div>
</body>
</html>
""")

# The login page with more of a fault's in it, after the form.
LOGIN_PAGE_EXTRA = string.Template(HEAD + """<body class="panel">
<div class="frame">
""" + NEWS + LOGIN_FORM + """</div>
$extra</body>
</html>
""")

INNER_FORM = string.Template(HEAD + """<body class="inner">
""" + LOGIN_FORM + """</body>
</html>
""")

LOBBY_PAGE = string.Template(HEAD + """<body class="panel">
<div class="frame">
<main class="lobby">
  <p class="welcome"><img src="/static/emblem.svg" alt="">欢迎回来，<b>$player</b><a href="/logout">切换账号</a></p>
  <h2>推荐服务器</h2>
  <ul class="servers">
$servers
  </ul>
  <p class="more"><a class="pick" href="/serverlist?server=all" target="_blank">选服</a>上次登录：1区 赤焰</p>
</main>
</div>
</body>
</html>
""")

LIST_PAGE = string.Template(HEAD + """<body class="list">
<div class="list-page">
  <header><img src="/static/emblem.svg" alt=""><h1>全部服务器</h1></header>
  <ul class="servers">
$servers
  </ul>
</div>
</body>
</html>
""")

GAME_PAGE = string.Template(HEAD + """<body class="game">
<canvas id="scene"></canvas>
<div class="hud">
  <img src="/static/emblem.svg" alt="">
  <div><div class="player">$player</div><div class="server">$server_no区 · $server_name</div></div>
</div>
<p class="hint">移动鼠标点燃火星，点击引爆烟火</p>
$extra<script src="/static/game.js"></script>
</body>
</html>
""")

# Spins for ever half a second after the parser meets it, once the page has
# painted a few frames. It waits for no event of the page, so that a copy
# whose loading was stopped (the login view's, after a hand-over) spins too.
ENDLESS_LOOP = """<script>
setTimeout(function () { for (;;) {} }, 500);
</script>
"""

# Three links across the login view: a URL of exactly LONG_URL_LENGTH
# characters, and two whose query holds bytes that are not UTF-8, written
# percent-encoded and raw. The page is windows-1252, so the raw bytes are
# percent-encoded as they are when the link is followed.
HANDOVER_STYLE = """body { margin: 0; background: #101018; }
a { display: block; height: 136px; color: #fff; font: 20px sans-serif; }
.long { background: #1e50c8; } .escaped { background: #1e9650; } .raw { background: #c81e96; }"""
ESCAPED_QUERY = "name=%C0%AF%FF%FE%00end"
RAW_QUERY = b"name=\xc0\xff\xfe"

# Asks before the page is left, as a game that fears lost progress does.
HOLD_BACK = """<script>
window.addEventListener("beforeunload", function (event) {
  event.preventDefault();
  event.returnValue = "确定离开游戏？";
  return event.returnValue;
});
</script>
"""

# A login page that tries everything a page can do to its browser, one tile
# each across the 590 x 408 view (4 columns of 146 px, 3 rows of 134 px):
# files sent to be saved, a hidden frame that sends one at once, a frame of
# data: with a server marker, schemes the browser does not show, a link whose
# status text names a local file, and new windows from a link, a script and a
# form. The window.open server tile also makes the page hold back its unloading.
PAGES_LOGIN = """<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>pages</title>
<style>
body { margin: 0; width: 590px; height: 408px; overflow: hidden; background: #101018;
       font: 14px "WenQuanYi Micro Hei", sans-serif; }
.tile { position: absolute; display: block; width: 140px; height: 128px; border: 0; padding: 8px;
        color: #fff; text-align: left; font: inherit; box-sizing: border-box; }
form { margin: 0; }
iframe { display: none; }
</style></head>
<body>
<iframe src="/pages/notes.txt?via=frame"></iframe>
<iframe src="data:text/html;charset=utf-8,server_id%3D1"></iframe>
<a class="tile" style="left:4px;top:4px;background:#1e50c8" href="/pages/save.bin">save.bin</a>
<a class="tile" style="left:150px;top:4px;background:#1e9650" href="/pages/notes.txt?via=link">附件</a>
<a class="tile" style="left:296px;top:4px;background:#c81e96" download href="/pages/notes.txt?via=download">download</a>
<a class="tile" style="left:442px;top:4px;background:#b4781e" href="mailto:support@example.com?subject=help">mailto</a>
<a class="tile" style="left:4px;top:138px;background:#6e1eb4" href="tel:+861012345678">tel</a>
<a class="tile" style="left:150px;top:138px;background:#1e8c8c" href="file:///etc/hostname">file</a>
<a class="tile" style="left:296px;top:138px;background:#8c1e1e" href="file:///etc/hostname?server_id=1" target="_blank"
   onclick="this.href = '/pages/news?from=disguised'">file?server_id</a>
<a class="tile" style="left:442px;top:138px;background:#3c8c1e" href="/pages/news?from=link" target="_blank">新窗口</a>
<button class="tile" style="left:4px;top:272px;background:#1e3c8c" onclick="window.open('/pages/news?from=script')">window.open</button>
<form action="/pages/news" target="_blank"><input type="hidden" name="from" value="form">
<button class="tile" style="left:150px;top:272px;background:#8c8c1e">form</button></form>
<a class="tile" style="left:296px;top:272px;background:#c83c1e" href="/game?server_id=5"
   onclick="holdBack(); window.open(this.href); return false;">5区</a>
<script>
function holdBack() {
  window.addEventListener("beforeunload", function (event) {
    event.preventDefault();
    event.returnValue = "确定离开？";
    return event.returnValue;
  });
}
</script>
</body></html>
"""

# Something to save: a file sent as an attachment and one of a type no
# browser shows. Neither may be kept by the cache.
ATTACHMENT_TEXT = b"VELNARI-ATTACHMENT: notes a page wanted saved\n"
SAVE_BIN = b"VELNARI-SAVE-BIN\x00\x01\x02\xff"

LOGIN_PAGE_TEXTS = {
    "pages": PAGES_LOGIN,
    "hostile": hostile_pages.HOSTILE_LOGIN,
    "print": hostile_pages.PRINT_LOGIN,
    "permissions": hostile_pages.PERMISSIONS_LOGIN,
}
# The login form with more in its page (faults of the same name).
LOGIN_FORM_EXTRAS = {
    "loop": ENDLESS_LOOP,
    "fileframe": hostile_pages.FILE_FRAME,
    "authframe": hostile_pages.AUTH_FRAME,
    "lockhostile": hostile_pages.pointer_lock(hostile=True),
}
REDIRECTS = tuple("to-" + name for name in hostile_pages.REDIRECT_TARGETS)

NOT_FOUND_PAGE = string.Template(HEAD + """<body class="list">
<div class="list-page"><h1>$title</h1><p><a href="/wdlogin">返回登录</a></p></div>
</body>
</html>
""")


def server_items(servers):
    items = []
    for number, name, status in servers:
        items.append(
            '    <li><a href="/game?server_id=%d"><span class="no">%d区</span>'
            '<span class="nm">%s</span><span class="status %s">%s</span></a></li>'
            % (number, number, html.escape(name), status, STATUS_TEXT[status]))
    return "\n".join(items)


def handover_page(host):
    """The bytes of the hand-over page, for a site reached as http://HOST."""
    prefix = "/game?server_id=1&pad="
    pad_length = LONG_URL_LENGTH - len("http://" + host + prefix)
    pad = ("0123456789" * (pad_length // 10 + 1))[:pad_length]
    return b"".join([
        b'<!doctype html>\n<html><head><meta charset="windows-1252"><title>hand-over</title>\n<style>',
        HANDOVER_STYLE.encode(), b"</style></head>\n<body>\n",
        b'<a class="long" href="', (prefix + pad).encode(), b'">long</a>\n',
        b'<a class="escaped" href="/game?server_id=3&', ESCAPED_QUERY.encode(), b'">escaped</a>\n',
        b'<a class="raw" href="/game?server_id=4&', RAW_QUERY, b'">raw</a>\n',
        b"</body></html>\n",
    ])


class Faults:
    """What the fault tests have switched on; shared by every request."""

    LOGIN_PAGES = ("form", "handover", "pages", "hostile", "print", "tofile", "permissions", "fileframe", "authframe",
                   "lockhostile", "auth", "loop") + REDIRECTS
    GAME_PAGES = ("normal", "loop", "holdback", "print", "fullscreen", "lock", "lockhostile", "running",
                  "auth") + REDIRECTS

    def __init__(self):
        self._lock = threading.Lock()
        self.login_page = "form"
        self.game_page = "normal"
        self._gate = threading.Event()
        self._gate.set()

    def set(self, key, value):
        """Applies one control setting; raises ValueError for a bad one."""
        with self._lock:
            if key == "login" and value in self.LOGIN_PAGES:
                self.login_page = value
            elif key == "game" and value in self.GAME_PAGES:
                self.game_page = value
            elif key == "hold" and value in ("0", "1"):
                if value == "1":
                    self._gate = threading.Event()
                else:
                    self._gate.set()
            elif key == "reset" and value == "1":
                self.login_page, self.game_page = "form", "normal"
                self._gate.set()
            else:
                raise ValueError("unknown setting %s=%s" % (key, value))

    def holding(self):
        return not self._gate.is_set()

    def wait_for_release(self, limit=HOLD_LIMIT_SECONDS):
        self._gate.wait(limit)

    def text(self):
        with self._lock:
            return "login=%s\ngame=%s\nhold=%d\n" % (self.login_page, self.game_page, self.holding())


class RequestLog:
    """The recent request lines, for /__log; every line also goes to stderr."""

    def __init__(self, keep=LOG_LINES_KEPT):
        self._lines = collections.deque(maxlen=keep)
        self._lock = threading.Lock()

    def add(self, line):
        with self._lock:
            self._lines.append(line)
        sys.stderr.write(line + "\n")
        sys.stderr.flush()

    def text(self):
        with self._lock:
            return "".join(line + "\n" for line in self._lines)


class StaticFile:
    """A cacheable asset with its validators, read once at start."""

    def __init__(self, name):
        path = os.path.join(STATIC_DIR, name)
        with open(path, "rb") as f:
            self.body = f.read()
        self.content_type = STATIC_TYPES[name]
        self.etag = '"%s"' % hashlib.sha256(self.body).hexdigest()[:20]
        self.mtime = int(os.stat(path).st_mtime)
        self.last_modified = email.utils.formatdate(self.mtime, usegmt=True)

    def not_modified(self, headers):
        """Whether a conditional request may get a 304 (If-None-Match wins)."""
        match = headers.get("If-None-Match")
        if match is not None:
            tags = [t.strip() for t in match.split(",")]
            return "*" in tags or any(t.removeprefix("W/") == self.etag for t in tags)
        since = headers.get("If-Modified-Since")
        if since:
            try:
                when = email.utils.parsedate_to_datetime(since)
            except (TypeError, ValueError):
                return False
            return when is not None and when.timestamp() >= self.mtime
        return False


def player_from(headers):
    """The logged-in name from the cookie, or None."""
    raw = headers.get("Cookie", "")
    for part in raw.split(";"):
        key, _, value = part.strip().partition("=")
        if key == "player" and value:
            name = urllib.parse.unquote(value)
            return name[:NAME_LIMIT] if name.strip() else None
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OperatorDemo/1.0"
    log = RequestLog()
    faults = Faults()
    static = {}
    login_in_frame = False  # /wdlogin itself is the framed login

    # ---- plumbing --------------------------------------------------------
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # replaced by the request log

    def handle_one_request(self):
        # http.server's own, with a longer request line allowed.
        try:
            self.raw_requestline = self.rfile.readline(REQUEST_LINE_LIMIT + 1)
            if len(self.raw_requestline) > REQUEST_LINE_LIMIT:
                self.requestline, self.request_version, self.command = "", "", ""
                self.send_error(414)
                return
            if not self.raw_requestline:
                self.close_connection = True
                return
            if not self.parse_request():
                return
            if not self._take_body_length():
                return
            method = getattr(self, "do_" + self.command, None)
            if method is None:
                self.send_error(501, "Unsupported method (%r)" % self.command)
                return
            method()
            self.wfile.flush()
        except TimeoutError:
            self.close_connection = True

    def _refuse(self, status, reason):
        """Answers and closes: what follows on this connection cannot be trusted."""
        self.close_connection = True
        self._send(status, (reason + "\n").encode(), "text/plain; charset=utf-8", headers=[("Connection", "close")])

    def _take_body_length(self):
        """Sets body_length from Content-Length; false (answered) for a body
        that is not one plain, bounded length."""
        self.body_length = 0
        if self.headers.get("Transfer-Encoding") is not None:
            self._refuse(501, "chunked bodies are not taken")
            return False
        values = self.headers.get_all("Content-Length") or []
        if not values:
            return True
        if len(set(v.strip() for v in values)) != 1 or not re.fullmatch(r"[0-9]{1,18}", values[0].strip()):
            self._refuse(400, "bad Content-Length")
            return False
        length = int(values[0])
        if length > BODY_LIMIT:
            self._refuse(413, "the body is larger than %d bytes" % BODY_LIMIT)
            return False
        self.body_length = length
        return True

    def _body(self):
        """The body, read once; also for a request that ignores it, so that
        it is never taken for the next request on the connection."""
        data = self.rfile.read(self.body_length) if self.body_length else b""
        self.body_length = 0
        return data

    def _control_allowed(self):
        """Host names this machine (not a name that was rebound to it), and
        a browser's Origin or Sec-Fetch-Site, where sent, says same origin.
        Without Sec-Fetch-Site (a tool, or a browser that does not send it)
        no Referer from elsewhere either: a page of another site in such a
        browser sends one unless it asks not to, and then no Origin."""
        port = self.server.server_address[1]
        ours = {"127.0.0.1:%d" % port, "localhost:%d" % port}
        if (self.headers.get("Host") or "").strip().lower() not in ours:
            return False
        origin = self.headers.get("Origin")
        if origin is not None and origin.strip().lower() not in {"http://" + o for o in ours}:
            return False
        site = self.headers.get("Sec-Fetch-Site")
        if site is not None:
            return site.strip().lower() in ("same-origin", "none")
        referer = self.headers.get("Referer")
        if referer is not None:
            parts = urllib.parse.urlsplit(referer.strip())
            return parts.scheme.lower() == "http" and parts.netloc.lower() in ours
        return True

    def _log(self, status, note=None):
        if self.path.startswith(("/__log", "/__faults")):
            return
        stamp = time.strftime("%H:%M:%S")
        path = self.path
        if len(path) > LOGGED_PATH_LIMIT:
            # Its length and digest tell whether it arrived whole.
            digest = hashlib.sha256(path.encode("latin-1")).hexdigest()[:16]
            path = "%s...(%d chars, sha256 %s)" % (path[:LOGGED_PATH_LIMIT // 2], len(path), digest)
        line = "%s %s %s %s" % (stamp, self.command, path, status)
        self.log.add(line + " " + note if note else line)

    def _send(self, status, body=b"", content_type="text/html; charset=utf-8", headers=(), note=None):
        # Logged before the answer leaves, so whoever got it finds it in /__log.
        self._log(status, note)
        self.send_response(status)
        if status != 304:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if status != 304 else 0))
        for key, value in headers:
            self.send_header(key, value)
        self.end_headers()
        if self.command != "HEAD" and status != 304:
            self.wfile.write(body)

    def _page(self, template, status=200, headers=(), note=None, **values):
        values.setdefault("title", "焰陵纪元")
        body = template.substitute(values).encode("utf-8")
        self._send(status, body, headers=[("Cache-Control", "no-store")] + list(headers), note=note)

    def _redirect(self, location, headers=()):
        self._send(303, b"", headers=[("Location", location), ("Cache-Control", "no-store")] + list(headers))

    def _not_found(self, title="页面不存在"):
        self._page(NOT_FOUND_PAGE, status=404, title=html.escape(title))

    def _form(self):
        data = self._body().decode("utf-8", "replace")
        return urllib.parse.parse_qs(data, keep_blank_values=True)

    # ---- requests --------------------------------------------------------
    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self._body()
        url = urllib.parse.urlsplit(self.path)
        if url.path in CONTROL_PATHS and not self._control_allowed():
            self._send(403, b"only for this machine's own clients\n", "text/plain; charset=utf-8")
            return
        query = urllib.parse.parse_qs(url.query)
        player = player_from(self.headers)
        if url.path == "/wdlogin":
            if self.faults.holding():
                self._log("held")
                self.faults.wait_for_release()
            if self.faults.login_page == "handover":
                host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
                self._send(200, handover_page(host), "text/html; charset=windows-1252",
                           headers=[("Cache-Control", "no-store")])
            elif self.faults.login_page in LOGIN_PAGE_TEXTS:
                self._send(200, LOGIN_PAGE_TEXTS[self.faults.login_page].encode("utf-8"),
                           headers=[("Cache-Control", "no-store")])
            elif self.faults.login_page == "tofile":
                self._send(302, b"", headers=[("Location", hostile_pages.FILE_TARGET), ("Cache-Control", "no-store")])
            elif self.faults.login_page in REDIRECTS:
                self._redirect_away(self.faults.login_page)
            elif self.faults.login_page == "auth" and not self.headers.get("Authorization"):
                self._ask_for_login()
            elif self.faults.login_page in LOGIN_FORM_EXTRAS:
                self._page(LOGIN_PAGE_EXTRA, action="/wdlogin", account=html.escape(player or ""), error="",
                           extra=LOGIN_FORM_EXTRAS[self.faults.login_page])
            elif query.get("frame") == ["1"] or self.login_in_frame:
                self._page(FRAMED_PAGE)
            else:
                self._page(LOGIN_PAGE, action="/wdlogin", account=html.escape(player or ""), error="")
        elif url.path == "/wdlogin/form":
            self._page(INNER_FORM, action="/wdlogin/form", account="", error="")
        elif url.path == "/lobby":
            if not player:
                self._redirect("/wdlogin")
            else:
                self._page(LOBBY_PAGE, player=html.escape(player), servers=server_items(SERVERS[:6]))
        elif url.path == "/serverlist":
            self._page(LIST_PAGE, title="全部服务器", servers=server_items(SERVERS))
        elif url.path == "/game":
            self._game(query, player)
        elif url.path == "/modern/wdlogin":
            self._page(modern_pages.MODERN_LOGIN_PAGE, title="选择服务器")
        elif url.path == "/modern/servers.json":
            self._send(200, modern_pages.servers_json(SERVERS), "application/json; charset=utf-8",
                       headers=[("Cache-Control", "no-store")])
        elif url.path == "/modern/game":
            self._modern_game(query)
        elif url.path == "/game/settings":
            # The game page says which settings it runs with; the log keeps it.
            self._send(200, b"ok\n", "text/plain; charset=utf-8", headers=[("Cache-Control", "no-store")])
        elif url.path == "/pages/notes.txt":
            self._send(200, ATTACHMENT_TEXT, "text/plain; charset=utf-8", headers=[
                ("Content-Disposition", 'attachment; filename="velnari-notes.txt"'), ("Cache-Control", "no-store")])
        elif url.path == "/pages/save.bin":
            self._send(200, SAVE_BIN, "application/octet-stream", headers=[("Cache-Control", "no-store")])
        elif url.path == "/pages/news":
            self._page(NOT_FOUND_PAGE, title="新闻")
        elif url.path == "/hostile/print-frame":
            self._send(200, hostile_pages.PRINT_FRAME.encode("utf-8"), headers=[("Cache-Control", "no-store")])
        elif url.path == "/hostile/to-file":
            self._send(302, b"", headers=[("Location", hostile_pages.FILE_TARGET), ("Cache-Control", "no-store")])
        elif url.path == "/hostile/auth":
            if self.headers.get("Authorization"):
                self._send(200, b"<p>in</p>", headers=[("Cache-Control", "no-store")])
            else:
                self._ask_for_login()
        elif url.path == "/game/running":
            self._send(200, b"ok\n", "text/plain; charset=utf-8", headers=[("Cache-Control", "no-store")])
        elif url.path == "/hostile/report":
            self._send(200, b"ok\n", "text/plain; charset=utf-8", headers=[("Cache-Control", "no-store")])
        elif url.path == "/logout":
            self._redirect("/wdlogin", headers=[("Set-Cookie", "player=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax")])
        elif url.path == "/__faults":
            self._control(urllib.parse.parse_qs(url.query, keep_blank_values=True))
        elif url.path == "/__log":
            self._send(200, self.log.text().encode("utf-8"), "text/plain; charset=utf-8",
                       headers=[("Cache-Control", "no-store")])
        elif url.path.startswith("/static/") and url.path[len("/static/"):] in self.static:
            self._asset(self.static[url.path[len("/static/"):]])
        else:
            self._not_found()

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path not in ("/wdlogin", "/wdlogin/form"):
            self._body()
            self._not_found()
            return
        form = self._form()
        name = (form.get("account") or [""])[0].strip()[:NAME_LIMIT]
        inner = url.path == "/wdlogin/form"
        if not name:
            self._page(INNER_FORM if inner else LOGIN_PAGE, action=url.path, account="", error="请输入账号")
            return
        cookie = "player=%s; Path=/; HttpOnly; SameSite=Lax" % urllib.parse.quote(name, safe="")
        # In the frame, login goes straight to the last server.
        self._redirect("/game?server_id=1" if inner else "/lobby", headers=[("Set-Cookie", cookie)])

    def _redirect_away(self, fault):
        """Sends the page asked for on to the fault's address (to-NAME)."""
        host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
        target = hostile_pages.REDIRECT_TARGETS[fault[len("to-"):]] % {"host": host}
        self._send(302, b"", headers=[("Location", target), ("Cache-Control", "no-store")])

    def _ask_for_login(self):
        """An HTTP Basic login, in the site's own words."""
        realm = hostile_pages.AUTH_REALM.replace('"', "")
        # http.server writes headers as Latin-1: these characters are the
        # realm's UTF-8 bytes.
        header = 'Basic realm="%s", charset="UTF-8"' % realm.encode("utf-8").decode("latin-1")
        self._send(401, ("<p>%s</p>" % html.escape(realm)).encode("utf-8"), headers=[
            ("WWW-Authenticate", header), ("Cache-Control", "no-store")])

    def _game(self, query, player):
        if self.faults.game_page in REDIRECTS:
            self._redirect_away(self.faults.game_page)
            return
        if self.faults.game_page == "auth" and not self.headers.get("Authorization"):
            self._ask_for_login()
            return
        value = (query.get("server_id") or [""])[0]
        # An id is a few ASCII digits; str.isdigit() also takes other
        # scripts' digits, and int() refuses more than 4300 of them.
        if re.fullmatch(r"[0-9]{1,%d}" % SERVER_ID_DIGITS, value) is None:
            self._send(400, b"bad server_id\n", "text/plain; charset=utf-8")
            return
        number = int(value)
        server = next((s for s in SERVERS if s[0] == number), None)
        if server is None:
            self._not_found("没有这个服务器")
            return
        shown = player or "游客"
        self._page(GAME_PAGE, title="%s · 焰陵纪元" % server[1], player=html.escape(shown),
                   server_no=server[0], server_name=html.escape(server[1]),
                   extra={"loop": ENDLESS_LOOP, "holdback": HOLD_BACK, "print": hostile_pages.GAME_PRINT_LOOP,
                          "fullscreen": hostile_pages.GAME_FULL_SCREEN,
                          "lock": hostile_pages.pointer_lock(hostile=False),
                          "lockhostile": hostile_pages.pointer_lock(hostile=True),
                          "running": hostile_pages.STILL_RUNNING}.get(self.faults.game_page, ""),
                   note="player=" + urllib.parse.quote(shown, safe=""))

    def _modern_game(self, query):
        value = (query.get("server_id") or [""])[0]
        server = next((s for s in SERVERS if re.fullmatch(r"[0-9]{1,2}", value) and s[0] == int(value)), None)
        if server is None:
            self._not_found("没有这个服务器")
            return
        self._page(modern_pages.MODERN_GAME_PAGE, title="%s · 焰陵纪元" % server[1], server_no=server[0],
                   server_name=html.escape(server[1]))

    def _control(self, query):
        """/__faults?login=form|handover|pages|hostile|print|tofile|permissions|fileframe|authframe|lockhostile|auth|loop|to-*
        &game=normal|loop|holdback|print|fullscreen|lock|lockhostile|running|auth|to-*&hold=0|1&reset=1 (to-NAME: a
        redirect to one of hostile_pages.REDIRECT_TARGETS);
        answers with the settings now in force."""
        try:
            for key, values in query.items():
                for value in values:
                    self.faults.set(key, value)
        except ValueError as error:
            self._send(400, (str(error) + "\n").encode(), "text/plain; charset=utf-8")
            return
        self._send(200, self.faults.text().encode(), "text/plain; charset=utf-8",
                   headers=[("Cache-Control", "no-store")])

    def _asset(self, asset):
        headers = [
            ("Cache-Control", "public, max-age=%d" % STATIC_MAX_AGE),
            ("ETag", asset.etag),
            ("Last-Modified", asset.last_modified),
        ]
        if asset.not_modified(self.headers):
            self._send(304, headers=headers)
        else:
            self._send(200, asset.body, asset.content_type, headers=headers)


def make_server(port, login_in_frame=False):
    Handler.static = {name: StaticFile(name) for name in STATIC_TYPES}
    Handler.login_in_frame = login_in_frame
    Handler.faults = Faults()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    return server


def main(argv=None):
    import argparse

    parser = argparse.ArgumentParser(description="The game operator's demo site, on 127.0.0.1 only.")
    parser.add_argument("--port", type=int, default=8765, help="port to listen on (0: any free port)")
    parser.add_argument("--login-in-frame", action="store_true",
                        help="/wdlogin shows the login form in an iframe, as /wdlogin?frame=1 does")
    args = parser.parse_args(argv)
    server = make_server(args.port, args.login_in_frame)
    print("serving http://127.0.0.1:%d/wdlogin" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0
