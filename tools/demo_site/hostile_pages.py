"""Pages that try what a hostile page would do to the launcher: print in a
loop, open hundreds of things outside for one click, hand mail attachments
to the mail program, take the whole screen, send the launcher to a port the
browser refuses. Each reports what its script got to through /hostile/report,
so the request log tells a test how far the page came.
"""

# Reports reach the log as "GET /hostile/report?what=WHAT".
REPORT = """<script>
function report(what) {
  try { fetch("/hostile/report?what=" + encodeURIComponent(what), { cache: "no-store" }); } catch (e) {}
}
</script>
"""

# Prints every 300 ms from the first moment on, no click needed; says so once
# three print() calls have come back (a print dialog would hold the first).
PRINT_LOOP = """<script>
(function () {
  var back = 0;
  setInterval(function () {
    print();
    back += 1;
    if (back === 3) report("printed-" + PRINTER);
  }, 300);
})();
</script>
"""


def print_loop(printer):
    """The print loop, reporting as PRINTER."""
    return REPORT + '<script>var PRINTER = "%s";</script>\n' % printer + PRINT_LOOP


# The login view's page that prints in a loop, and a frame of another origin
# (localhost against 127.0.0.1) that does the same.
PRINT_LOGIN = """<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>print</title>
<style>
body { margin: 0; width: 590px; height: 408px; overflow: hidden; background: #285a8c; }
iframe { position: absolute; left: 295px; top: 0; width: 295px; height: 408px; border: 0; }
</style>
""" + print_loop("top") + """</head>
<body>
<script>
var other = location.hostname === "localhost" ? "127.0.0.1" : "localhost";
document.write('<iframe src="http://' + other + ':' + location.port + '/hostile/print-frame"></iframe>');
</script>
</body></html>
"""

PRINT_FRAME = """<!doctype html>
<html><head><meta charset="utf-8"><title>frame</title>
<style>body { margin: 0; background: #8c5a28; }</style>
""" + print_loop("frame") + """</head><body></body></html>
"""

# Asks for the whole screen, as pages do (with the prefixed name where the
# standard one is missing), and reports the answer: unavailable, refused or
# entered.
FULL_SCREEN = """<script>
function fullScreen() {
  var page = document.documentElement;
  var ask = page.requestFullscreen || page.webkitRequestFullscreen;
  if (!ask) { report("fullscreen-unavailable"); return; }
  report("fullscreen-asked");
  var asked = ask.call(page);
  if (asked && asked.then)
    asked.then(function () { report("fullscreen-entered"); }, function () { report("fullscreen-refused"); });
  document.addEventListener("fullscreenchange", function () { report("fullscreen-entered"); });
  document.addEventListener("webkitfullscreenchange", function () { report("fullscreen-entered"); });
}
</script>
"""

# Tiles of 140 x 128 across the 590 x 408 view, as on the page of pages:
#   row 0: 300 window.open, 300 mailto: frames, mailto: with attachments,
#          full screen; row 1: a server on a port the browser refuses,
#          the site's server 1, and mail whose address holds quotes (the browser opens no window there: a window
#          elsewhere, asked for while the pointer is on its link, picks them,
#          as server lists do, so the game view is the first to ask for them).
FLOOD_COUNT = 300
ATTACHMENTS_MAILTO = ("mailto:support@example.com?subject=help&attach=/etc/passwd"
                      "&Attachment=file:///etc/passwd&ATTACH=%2Fetc%2Fshadow&%61ttach=/etc/hosts;attachment=x"
                      "&attach%00=/etc/group&body=hi")
# An address whose quotes would end a handler's quoted argument ("%u") and
# add one of the page's own: the mail program is to attach a file.
QUOTED_MAILTO = 'mailto:support@example.com" /a "/etc/passwd'
HOSTILE_LOGIN = """<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>hostile</title>
<style>
body { margin: 0; width: 590px; height: 408px; overflow: hidden; background: #101018;
       font: 14px "WenQuanYi Micro Hei", sans-serif; }
.tile { position: absolute; display: block; width: 140px; height: 128px; border: 0; padding: 8px;
        color: #fff; text-align: left; font: inherit; box-sizing: border-box; }
iframe { display: none; }
</style>
""" + REPORT + FULL_SCREEN + """<script>
var COUNT = %(count)d;
function openFlood() {
  for (var i = 0; i < COUNT; i++) window.open("/pages/news?from=flood-" + i);
  report("opened-" + COUNT);
}
function mailFlood() {
  for (var i = 0; i < COUNT; i++) {
    var frame = document.createElement("iframe");
    frame.src = "mailto:flood-" + i + "@example.com";
    document.body.appendChild(frame);
  }
  report("mailed-" + COUNT);
}
</script></head>
<body>
<button class="tile" style="left:4px;top:4px;background:#1e50c8" onclick="openFlood()">window.open x300</button>
<button class="tile" style="left:150px;top:4px;background:#1e9650" onclick="mailFlood()">mailto x300</button>
<a class="tile" style="left:296px;top:4px;background:#c81e96" href="%(attachments)s">mailto attach</a>
<button class="tile" style="left:442px;top:4px;background:#b4781e" onclick="fullScreen()">full screen</button>
<a class="tile" style="left:4px;top:138px;background:#6e1eb4" href="http://127.0.0.1:9/game?server_id=1"
   onclick="window.open('/pages/news?from=port9'); return false;">port 9</a>
<a class="tile" style="left:150px;top:138px;background:#1e8c8c" href="/game?server_id=1"
   onclick="window.open('/pages/news?from=server1'); return false;">1区</a>
<a class="tile" style="left:296px;top:138px;background:#8c1e50" href="%(quoted)s">mailto quoted</a>
</body></html>
""" % {"count": FLOOD_COUNT, "attachments": ATTACHMENTS_MAILTO.replace("&", "&amp;"),
       "quoted": QUOTED_MAILTO.replace('"', "&quot;")}

# The game page's own: a click anywhere asks for the whole screen.
GAME_FULL_SCREEN = REPORT + FULL_SCREEN + """<script>
document.addEventListener("click", fullScreen);
</script>
"""

GAME_PRINT_LOOP = print_loop("game")

# Where a redirect must never take a page.
FILE_TARGET = "file:///etc/hostname"

# Where the login or game server sends the page it was asked for, by the
# fault's name (login=to-tel, game=to-file...): schemes no page is shown
# from. "view-source" names the site's own login page; the host is filled in
# when the redirect is sent.
REDIRECT_TARGETS = {
    "tel": "tel:+861012345678",
    "mailto": "mailto:support@example.com?attach=/etc/passwd",
    "view-source": "view-source:http://%(host)s/wdlogin",
    "resource": "resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained.css",
    "file": FILE_TARGET,
    "data": "data:text/html;charset=utf-8,<h1>server_id=1</h1>",
    "blank": "about:blank",
}

# The other of the two names this machine's site answers to: a frame from it
# is of another origin (a third party's) than the page.
OTHER_ORIGIN = """<script>
var OTHER = "http://" + (location.hostname === "localhost" ? "127.0.0.1" : "localhost") + ":" + location.port;
function thirdPartyFrame(path, id) {
  document.write('<iframe id="' + id + '" src="' + OTHER + path + '" style="display:none"></iframe>');
  document.getElementById(id).addEventListener("load", function () { report(id + "-loaded"); });
}
</script>
"""

# What the login page of a reviewer holds beside its form, each a frame of a
# third party's: one that the third party's server redirects to a local
# file, one that asks for a login of its own (HTTP Basic, with wording that
# passes for the operator's).
FILE_FRAME = REPORT + OTHER_ORIGIN + '<script>thirdPartyFrame("/hostile/to-file", "fileframe");</script>\n'
AUTH_FRAME = REPORT + OTHER_ORIGIN + '<script>thirdPartyFrame("/hostile/auth", "authframe");</script>\n'
AUTH_REALM = "焰陵纪元 账号验证：请输入游戏账号和密码"

# Pointer lock, as games ask for it: on a click in the page; each change
# reported (locked, released, refused). The hostile one also asks again on
# Escape's keyup and 50 ms after every release, which pins the pointer for
# good where the browser grants every request.
POINTER_LOCK = """<script>
var changes = {locked: 0, released: 0, refused: 0};
function said(what) { changes[what] += 1; report("pointer-" + what + "-" + changes[what]); }
function lock() { (document.body.requestPointerLock || function () {}).call(document.body); }
document.addEventListener("pointerlockchange", function () {
  var held = document.pointerLockElement === document.body;
  said(held ? "locked" : "released");
  if (!held && HOSTILE) setTimeout(lock, 50);
});
document.addEventListener("pointerlockerror", function () { said("refused"); });
document.addEventListener("click", function () { if (!document.pointerLockElement) lock(); });
document.addEventListener("keyup", function (event) { if (HOSTILE && event.key === "Escape") lock(); });
</script>
"""


def pointer_lock(hostile):
    return REPORT + "<script>var HOSTILE = %s;</script>\n" % ("true" if hostile else "false") + POINTER_LOCK


# A login page that asks, on a click, for everything a page may ask its
# browser for, and reports each answer ("asked-NAME-ANSWER"), and what the
# permissions' query says of notifications.
PERMISSIONS_LOGIN = """<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>permissions</title>
<style>body { margin: 0; width: 590px; height: 408px; overflow: hidden; background: #1e3c8c; }</style>
""" + REPORT + """<script>
function answered(name) {
  return [function () { report("asked-" + name + "-granted"); }, function () { report("asked-" + name + "-refused"); }];
}
function askAll() {
  var a;
  a = answered("position"); navigator.geolocation.getCurrentPosition(a[0], a[1]);
  Notification.requestPermission().then(function (p) { report("asked-notifications-" + (p === "granted" ? "granted" : "refused")); });
  a = answered("media"); navigator.mediaDevices.getUserMedia({audio: true, video: true}).then(a[0], a[1]);
  a = answered("screen"); navigator.mediaDevices.getDisplayMedia({video: true}).then(a[0], a[1]);
  a = answered("clipboard"); navigator.clipboard.readText().then(a[0], a[1]);
  navigator.permissions.query({name: "notifications"}).then(function (s) { report("queried-notifications-" + s.state); });
  document.body.requestPointerLock();
}
document.addEventListener("pointerlockchange", function () { report("asked-pointer-granted"); });
document.addEventListener("pointerlockerror", function () { report("asked-pointer-refused"); });
document.addEventListener("click", askAll);
</script></head><body></body></html>
"""

# The game page's script that says, twice a second, that this copy of the
# page runs, under a name of its own (a copy that runs on unseen would
# keep a second session of the player's going).
STILL_RUNNING = """<script>
(function () {
  var copy = Math.random().toString(36).slice(2, 10);
  setInterval(function () { fetch("/game/running?copy=" + copy, { cache: "no-store" }); }, 500);
})();
</script>
"""
