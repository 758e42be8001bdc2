"""The demo site's contract with the launcher: login and cookie, the
hand-over URLs, escaping, caching of assets, the request log, and the faults
the end-to-end tests switch on.

Run: python3 -m unittest discover -s tools/demo_site
"""

import hashlib
import http.client
import os
import re
import socket
import sys
import threading
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import demo_site  # noqa: E402

HOSTILE = '<b>"龙&傲天"</b>'


class DemoSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = demo_site.make_server(0)
        cls.port = cls.server.server_address[1]
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def tearDown(self):
        self.request("GET", "/__faults?reset=1")

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = dict(headers or {})
        if body is not None:
            body = urllib.parse.urlencode(body).encode()
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        text = response.read().decode("utf-8")
        connection.close()
        return response, text

    def login(self, path="/wdlogin", name=HOSTILE):
        return self.request("POST", path, {"account": name, "password": "x"})

    def test_binds_loopback_only(self):
        self.assertEqual(self.server.server_address[0], "127.0.0.1")

    def test_login_page_is_utf8_with_a_form(self):
        response, text = self.request("GET", "/wdlogin")
        self.assertEqual(response.status, 200)
        self.assertIn("charset=utf-8", response.getheader("Content-Type"))
        self.assertIn('<meta charset="utf-8">', text)
        self.assertIn('name="account"', text)
        self.assertIn('type="password"', text)

    def test_any_name_logs_in_with_a_session_cookie_and_an_empty_one_does_not(self):
        response, text = self.login(name="   ")
        self.assertEqual(response.status, 200)
        self.assertIsNone(response.getheader("Set-Cookie"))
        self.assertIn("请输入账号", text)

        response, _ = self.login()
        self.assertEqual(response.status, 303)
        self.assertEqual(response.getheader("Location"), "/lobby")
        cookie = response.getheader("Set-Cookie")
        self.assertTrue(cookie.startswith("player=" + urllib.parse.quote(HOSTILE, safe="") + ";"))
        for attribute in ("HttpOnly", "SameSite=Lax", "Path=/"):
            self.assertIn(attribute, cookie)
        self.assertNotIn("Max-Age", cookie)  # a session cookie
        self.assertNotIn("Expires", cookie)

    def test_lobby_escapes_the_name_and_offers_the_hand_over_links(self):
        cookie = self.login()[0].getheader("Set-Cookie").split(";")[0]
        response, text = self.request("GET", "/lobby", headers={"Cookie": cookie})
        self.assertEqual(response.status, 200)
        self.assertIn("&lt;b&gt;&quot;龙&amp;傲天&quot;&lt;/b&gt;", text)
        self.assertNotIn(HOSTILE, text)
        self.assertIn('href="/game?server_id=1"', text)
        self.assertIn('href="/serverlist?server=all" target="_blank">选服</a>', text)

        response, _ = self.request("GET", "/lobby")
        self.assertEqual((response.status, response.getheader("Location")), (303, "/wdlogin"))

    def test_framed_login_goes_to_a_server_id_url_inside_the_frame(self):
        _, text = self.request("GET", "/wdlogin?frame=1")
        self.assertIn('<iframe src="/wdlogin/form"', text)
        _, inner = self.request("GET", "/wdlogin/form")
        self.assertIn('action="/wdlogin/form"', inner)
        response, _ = self.login("/wdlogin/form")
        self.assertEqual(response.status, 303)
        self.assertIn("server_id=", response.getheader("Location"))
        self.assertIn("HttpOnly", response.getheader("Set-Cookie"))

    def test_game_page_shows_the_escaped_player_over_a_scene(self):
        cookie = "player=" + urllib.parse.quote(HOSTILE, safe="")
        response, text = self.request("GET", "/game?server_id=3", headers={"Cookie": cookie})
        self.assertEqual(response.status, 200)
        self.assertIn('<canvas id="scene">', text)
        self.assertIn('<script src="/static/game.js">', text)
        self.assertIn("&lt;b&gt;&quot;龙&amp;傲天&quot;&lt;/b&gt;", text)
        self.assertNotIn(HOSTILE, text)
        self.assertIn("游客", self.request("GET", "/game?server_id=3")[1])
        # No such server, or no server id at all: a few ASCII digits, never
        # other scripts' digits nor thousands of them.
        cases = [("/game?server_id=99", 404), ("/game?server_id=999999999", 404),
                 ("/game?server_id=x", 400), ("/game", 400), ("/game?server_id=-1", 400),
                 ("/game?server_id=%D9%A3", 400), ("/game?server_id=%C2%B2", 400),
                 ("/game?server_id=" + "1" * 5000, 400), ("/game?server_id=1234567890", 400)]
        for path, status in cases:
            self.assertEqual(self.request("GET", urllib.parse.quote(path, safe="/?=&%"))[0].status, status, path[:40])
        self.assertEqual(self.request("GET", "/game?server_id=1")[0].status, 200, "the connection serves on")

    def test_assets_are_cacheable_and_answer_conditional_requests(self):
        for name in ("game.js", "emblem.svg"):
            path = "/static/" + name
            response, body = self.request("GET", path)
            self.assertEqual(response.status, 200)
            self.assertTrue(body)
            self.assertIn("max-age=", response.getheader("Cache-Control"))
            etag, modified = response.getheader("ETag"), response.getheader("Last-Modified")
            self.assertTrue(etag and modified)
            cases = [
                ({"If-None-Match": etag}, 304),
                ({"If-None-Match": '"other", W/' + etag}, 304),
                ({"If-None-Match": '"other"'}, 200),
                ({"If-Modified-Since": modified}, 304),
                ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, 200),
                ({"If-None-Match": '"other"', "If-Modified-Since": modified}, 200),  # the tag decides
            ]
            for headers, status in cases:
                response, body = self.request("GET", path, headers=headers)
                self.assertEqual(response.status, status, (name, headers))
                if status == 304:
                    self.assertEqual(body, "")
                    self.assertEqual(response.getheader("ETag"), etag)

    def test_request_log_lists_recent_requests_but_not_itself(self):
        self.request("GET", "/game?server_id=2&marker=log-test")
        response, text = self.request("GET", "/__log")
        self.assertEqual(response.status, 200)
        self.assertIn("text/plain", response.getheader("Content-Type"))
        self.assertRegex(text, r"GET /game\?server_id=2&marker=log-test 200 player=%E6%B8%B8%E5%AE%A2\n")
        self.assertNotIn("/__log", text)

    def test_game_page_log_line_names_the_player_from_the_cookie(self):
        cookie = self.login()[0].getheader("Set-Cookie").split(";")[0]
        self.request("GET", "/game?server_id=3&marker=named", headers={"Cookie": cookie})
        _, text = self.request("GET", "/__log")
        self.assertIn("GET /game?server_id=3&marker=named 200 player=" + urllib.parse.quote(HOSTILE, safe="") + "\n",
                      text)

    def log_text(self):
        return self.request("GET", "/__log")[1]

    def test_fault_control_reports_its_settings_rejects_unknown_ones_and_is_not_logged(self):
        response, text = self.request("GET", "/__faults")
        self.assertEqual((response.status, text), (200, "login=form\ngame=normal\nhold=0\n"))
        _, text = self.request("GET", "/__faults?login=handover&game=loop&hold=1")
        self.assertEqual(text, "login=handover\ngame=loop\nhold=1\n")
        for bad in ("login=other", "game=", "hold=2", "speed=1", "reset=0"):
            response, _ = self.request("GET", "/__faults?" + bad)
            self.assertEqual(response.status, 400, bad)
        self.assertEqual(self.request("GET", "/__faults?reset=1")[1], "login=form\ngame=normal\nhold=0\n")
        self.assertNotIn("__faults", self.log_text())

    def test_a_held_login_page_is_logged_on_arrival_and_answered_on_release(self):
        self.request("GET", "/__faults?hold=1")
        answers = []
        waiting = threading.Thread(target=lambda: answers.append(self.request("GET", "/wdlogin?marker=held")))
        waiting.start()
        try:
            for _ in range(100):
                if "GET /wdlogin?marker=held held\n" in self.log_text():
                    break
                waiting.join(0.05)
            self.assertIn("GET /wdlogin?marker=held held\n", self.log_text())
            self.assertEqual(answers, [])
            self.assertEqual(self.request("GET", "/lobby")[0].status, 303)  # other pages are not held
        finally:
            self.request("GET", "/__faults?hold=0")
            waiting.join(10)
        self.assertFalse(waiting.is_alive())
        response, text = answers[0]
        self.assertEqual(response.status, 200)
        self.assertIn('name="account"', text)

    def test_handover_login_page_links_a_long_url_and_bytes_that_are_not_utf8(self):
        self.request("GET", "/__faults?login=handover")
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", "/wdlogin")
        response = connection.getresponse()
        body = response.read()
        connection.close()
        self.assertEqual(response.status, 200)
        self.assertIn("charset=windows-1252", response.getheader("Content-Type"))
        links = re.findall(rb'href="([^"]*)"', body)
        self.assertEqual(len(links), 3)
        host = "127.0.0.1:%d" % self.port
        self.assertEqual(len("http://" + host) + len(links[0]), demo_site.LONG_URL_LENGTH)
        self.assertTrue(links[0].startswith(b"/game?server_id=1&pad=0123456789"))
        self.assertEqual(links[1], b"/game?server_id=3&name=%C0%AF%FF%FE%00end")
        self.assertEqual(links[2], b"/game?server_id=4&name=\xc0\xff\xfe")
        for link in links[1:]:
            with self.assertRaises(UnicodeDecodeError):
                urllib.parse.unquote_to_bytes(link).decode("utf-8")

    def test_long_and_undecodable_game_urls_are_served_and_logged_in_short(self):
        long_path = "/game?server_id=1&pad=" + "7" * 99_000
        response, text = self.request("GET", long_path)
        self.assertEqual(response.status, 200)
        self.assertIn('<canvas id="scene">', text)
        log = self.log_text()
        self.assertIn("GET /game?server_id=1&pad=777", log)
        digest = hashlib.sha256(long_path.encode()).hexdigest()[:16]
        self.assertIn("...(%d chars, sha256 %s) 200 player=" % (len(long_path), digest), log)
        self.assertNotIn("7" * demo_site.LOGGED_PATH_LIMIT, log)
        self.assertEqual(self.request("GET", "/game?server_id=4&name=%C0%FF%FE")[0].status, 200)
        self.assertIn("GET /game?server_id=4&name=%C0%FF%FE 200", self.log_text())
        self.assertEqual(self.request("GET", "/x" * demo_site.REQUEST_LINE_LIMIT)[0].status, 414)

    def test_looping_game_page_only_when_switched_on(self):
        loop = "for (;;) {}"
        self.assertNotIn(loop, self.request("GET", "/game?server_id=5")[1])
        self.request("GET", "/__faults?game=loop")
        _, text = self.request("GET", "/game?server_id=5")
        self.assertIn(loop, text)
        # It waits half a second, so the page paints first, and it comes before
        # the game's script, so a copy whose loading is stopped spins as well.
        self.assertIn("setTimeout(function () { %s }, 500);" % loop, text)
        self.assertLess(text.index(loop), text.index('<script src="/static/game.js">'))

    def raw(self, data):
        """Sends bytes as they are; the status lines of every answer, in order."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as connection:
            connection.sendall(data)
            connection.shutdown(socket.SHUT_WR)
            received = b""
            while chunk := connection.recv(65536):
                received += chunk
        return re.findall(rb"^HTTP/1\.[01] (\d{3})", received, re.M)

    def test_control_endpoints_answer_only_this_machines_own_clients(self):
        ours = "127.0.0.1:%d" % self.port
        cases = [
            ({}, 200),
            ({"Host": "localhost:%d" % self.port}, 200),
            ({"Origin": "http://" + ours}, 200),
            ({"Sec-Fetch-Site": "same-origin"}, 200),
            ({"Host": "evil.example:%d" % self.port}, 403),  # a name rebound to 127.0.0.1
            ({"Host": "127.0.0.1:1"}, 403),
            ({"Origin": "http://evil.example"}, 403),
            ({"Origin": "null"}, 403),
            ({"Origin": "http://" + ours, "Sec-Fetch-Site": "cross-site"}, 403),
            ({"Sec-Fetch-Site": "same-site"}, 403),
            # Without Sec-Fetch-Site, a Referer says where the request came from.
            ({"Referer": "http://%s/wdlogin" % ours}, 200),
            ({"Referer": "http://evil.example/"}, 403),
            ({"Referer": "http://127.0.0.1:%d.evil.example/" % self.port}, 403),
            ({"Referer": "https://%s/" % ours}, 403),
            ({"Referer": "not a url"}, 403),
            ({"Sec-Fetch-Site": "same-origin", "Referer": "http://%s/" % ours}, 200),
        ]
        for headers, status in cases:
            for path in ("/__faults?hold=1", "/__log"):
                response, _ = self.request("GET", path, headers=headers)
                self.assertEqual(response.status, status, (path, headers))
            held = self.request("GET", "/__faults")[1].endswith("hold=1\n")
            self.assertEqual(held, status == 200, headers)
            self.request("GET", "/__faults?hold=0")
        # No Host at all.
        self.assertEqual(self.raw(b"GET /__faults?hold=1 HTTP/1.1\r\nConnection: close\r\n\r\n"), [b"403"])
        self.assertIn("hold=0", self.request("GET", "/__faults")[1])
        # The site's own pages stay open to any name.
        self.assertEqual(self.request("GET", "/wdlogin", headers={"Host": "game.example"})[0].status, 200)

    def test_bodies_are_one_plain_bounded_length(self):
        def post(length_lines, body=b"account=x"):
            head = b"POST /wdlogin HTTP/1.1\r\nHost: 127.0.0.1\r\n" + length_lines + b"Connection: close\r\n\r\n"
            return self.raw(head + body)
        cases = [
            (b"Content-Length: 9\r\n", b"303"),
            (b"Content-Length: -1\r\n", b"400"),
            (b"Content-Length: +9\r\n", b"400"),
            (b"Content-Length: 9x\r\n", b"400"),
            (b"Content-Length: 9\r\nContent-Length: 10\r\n", b"400"),
            (b"Content-Length: 99999999999999999999999\r\n", b"400"),
            (b"Content-Length: %d\r\n" % (demo_site.BODY_LIMIT + 1), b"413"),
            (b"Transfer-Encoding: chunked\r\n", b"501"),
        ]
        for lines, status in cases:
            self.assertEqual(post(lines), [status], lines)
        # A body on a GET is read, never taken for a request of its own.
        hidden = b"GET /__faults?hold=1 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % self.port
        answers = self.raw(b"GET /wdlogin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: %d\r\n\r\n" % len(hidden) +
                           hidden + b"GET /lobby HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        self.assertEqual(answers, [b"200", b"303"])
        self.assertIn("hold=0", self.request("GET", "/__faults")[1])

    def test_pages_login_offers_what_real_pages_do_and_its_files_are_sent_to_be_saved(self):
        self.request("GET", "/__faults?login=pages")
        _, text = self.request("GET", "/wdlogin")
        for piece in ('<iframe src="/pages/notes.txt?via=frame">', 'src="data:text/html;charset=utf-8,server_id%3D1"',
                      'href="mailto:', 'href="tel:', 'href="file:///etc/hostname?server_id=1" target="_blank"',
                      'window.open(\'/pages/news?from=script\')', '<form action="/pages/news" target="_blank">',
                      'onclick="holdBack(); window.open(this.href); return false;"'):
            self.assertIn(piece, text)
        response, body = self.request("GET", "/pages/notes.txt?via=link")
        self.assertEqual(response.status, 200)
        self.assertTrue(response.getheader("Content-Disposition").startswith("attachment;"))
        self.assertEqual(response.getheader("Cache-Control"), "no-store")
        self.assertIn("VELNARI-ATTACHMENT", body)
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", "/pages/save.bin")
        response = connection.getresponse()
        self.assertEqual((response.getheader("Content-Type"), response.read()),
                         ("application/octet-stream", demo_site.SAVE_BIN))
        connection.close()

    def test_hostile_pages_report_how_far_they_came_and_tofile_redirects_to_a_file(self):
        for login, pieces in (("hostile", ("openFlood()", "mailFlood()", "fullScreen()",
                                           'href="http://127.0.0.1:9/game?server_id=1"',
                                           "attach=/etc/passwd&amp;Attachment=file:///etc/passwd")),
                              ("print", ("print();", "/hostile/print-frame"))):
            self.request("GET", "/__faults?login=" + login)
            text = self.request("GET", "/wdlogin")[1]
            for piece in pieces:
                self.assertIn(piece, text, login)
        self.assertIn("print();", self.request("GET", "/hostile/print-frame")[1])
        self.request("GET", "/__faults?login=tofile")
        response, _ = self.request("GET", "/wdlogin")
        self.assertEqual((response.status, response.getheader("Location")), (302, "file:///etc/hostname"))
        for game, piece in (("print", "print();"), ("fullscreen", "fullScreen")):
            self.request("GET", "/__faults?game=" + game)
            self.assertIn(piece, self.request("GET", "/game?server_id=2")[1], game)
        self.request("GET", "/hostile/report?what=printed-top")
        self.assertIn("GET /hostile/report?what=printed-top 200\n", self.log_text())

    def test_modern_pages_need_a_module_fetch_and_a_canvas_loop_and_say_so_without_them(self):
        response, login = self.request("GET", "/modern/wdlogin")
        self.assertEqual(response.status, 200)
        self.assertIn('<script type="module">', login)
        self.assertIn('import { Features, loadServers } from "/static/modern.js"', login)
        self.assertIn('href="/modern/game?server_id=${id}"', login)
        self.assertIn('id="old-engine"', login)
        response, text = self.request("GET", "/modern/servers.json")
        self.assertEqual(response.getheader("Content-Type"), "application/json; charset=utf-8")
        servers = __import__("json").loads(text)
        self.assertEqual(servers[0], {"id": 1, "name": "赤焰"})
        response, module = self.request("GET", "/static/modern.js")
        self.assertTrue(response.getheader("Content-Type").startswith("text/javascript"), "a module needs a script type")
        for needed in ("export class GameLoop", "await fetch(", "requestAnimationFrame", "new Promise("):
            self.assertIn(needed, module)
        response, game = self.request("GET", "/modern/game?server_id=2")
        self.assertEqual(response.status, 200)
        self.assertIn("2区 · 玄霜", game)
        self.assertIn("new GameLoop(", game)
        self.assertEqual(self.request("GET", "/modern/game?server_id=99")[0].status, 404)
        self.assertEqual(self.request("GET", "/modern/game?server_id=%D9%A1")[0].status, 404)

    def test_login_and_game_servers_send_their_pages_on_where_no_page_is_shown(self):
        for name, target in demo_site.hostile_pages.REDIRECT_TARGETS.items():
            for control, path in (("login", "/wdlogin"), ("game", "/game?server_id=2")):
                self.request("GET", "/__faults?%s=to-%s" % (control, name))
                response, _ = self.request("GET", path)
                self.assertEqual((response.status, response.getheader("Location")),
                                 (302, target % {"host": "127.0.0.1:%d" % self.port}), (control, name))
                self.request("GET", "/__faults?reset=1")
        self.assertEqual(self.request("GET", "/hostile/to-file")[0].getheader("Location"), "file:///etc/hostname")

    def test_login_pages_with_a_third_partys_frames_a_login_of_their_own_and_requests_for_more(self):
        for login, pieces in (("fileframe", ('name="account"', '"/hostile/to-file", "fileframe"')),
                              ("authframe", ('name="account"', '"/hostile/auth", "authframe"')),
                              ("lockhostile", ('name="account"', "requestPointerLock", "var HOSTILE = true;")),
                              ("loop", ('name="account"', "for (;;) {}")),
                              ("permissions", ("getCurrentPosition", "getUserMedia", "readText", "requestPointerLock"))):
            self.request("GET", "/__faults?login=" + login)
            text = self.request("GET", "/wdlogin")[1]
            for piece in pieces:
                self.assertIn(piece, text, login)
        for path in ("/hostile/auth", "/wdlogin", "/game?server_id=2"):
            self.request("GET", "/__faults?login=auth&game=auth")
            response, text = self.request("GET", path)
            self.assertEqual(response.status, 401, path)
            realm = response.getheader("WWW-Authenticate").encode("latin-1").decode("utf-8")
            self.assertEqual(realm, 'Basic realm="%s", charset="UTF-8"' % demo_site.hostile_pages.AUTH_REALM)
            response, _ = self.request("GET", path, headers={"Authorization": "Basic eDp5"})
            self.assertEqual(response.status, 200, path)
        for game, piece in (("lock", "var HOSTILE = false;"), ("lockhostile", "var HOSTILE = true;"),
                            ("running", "/game/running?copy=")):
            self.request("GET", "/__faults?game=" + game)
            self.assertIn(piece, self.request("GET", "/game?server_id=2")[1], game)

    def test_game_page_holds_back_its_unloading_only_when_switched_on(self):
        self.assertNotIn("beforeunload", self.request("GET", "/game?server_id=5")[1])
        self.request("GET", "/__faults?game=holdback")
        self.assertIn('addEventListener("beforeunload"', self.request("GET", "/game?server_id=5")[1])
        self.request("GET", "/game/settings?quality=high&since=1&kept=0")
        self.assertIn("GET /game/settings?quality=high&since=1&kept=0 200\n", self.log_text())


if __name__ == "__main__":
    unittest.main()
