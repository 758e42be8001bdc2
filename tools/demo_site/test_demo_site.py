"""The demo site's contract with the launcher: login and cookie, the
hand-over URLs, escaping, caching of assets, and the request log.

Run: python3 -m unittest discover -s tools/demo_site
"""

import http.client
import os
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
        for bad in ("/game?server_id=99", "/game?server_id=x", "/game"):
            self.assertEqual(self.request("GET", bad)[0].status, 404, bad)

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


if __name__ == "__main__":
    unittest.main()
