"""A login page and a game page written as current sites are: an ES module,
fetch with Promise and async functions, classes, and a canvas game loop on
requestAnimationFrame. An engine that runs them shows the server list and
the moving scene with every feature ticked; one without them (the legacy
WebBrowser control in Internet Explorer 11's mode) keeps the line saying
that the page needs a current browser. The tester's script for Windows
(docs/windows-webview2.md) compares the two engines on them at a glance.
"""

import json
import string

# What a page shows until its module has run.
OLD_ENGINE = ('<p class="old-engine" id="old-engine">这个网页需要当前的浏览器引擎'
              '（ES 模块、fetch、Promise）：此处的引擎没有运行它。</p>')

MODERN_HEAD = """<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>$title</title>
<link rel="stylesheet" href="/static/site.css">
<style>
.old-engine { color: #ffb0a0; font-weight: bold; }
.features { list-style: none; padding: 0; margin: .4em 0; font-size: 13px; }
.features li { display: inline-block; margin-right: 1em; }
</style>
</head>
"""

MODERN_LOGIN_PAGE = string.Template(MODERN_HEAD + """<body class="panel">
<div class="frame">
<main class="lobby">
  <h2>选择服务器（当前网页标准）</h2>
  """ + OLD_ENGINE + """
  <ul class="features" id="features"></ul>
  <ul class="servers" id="servers"></ul>
</main>
</div>
<script type="module">
import { Features, loadServers } from "/static/modern.js";
const features = new Features(document.getElementById("features"));
const servers = await loadServers("/modern/servers.json");
const list = document.getElementById("servers");
for (const { id, name } of servers) {
  const item = document.createElement("li");
  item.innerHTML = `<a href="/modern/game?server_id=$${id}"><span class="no">$${id}区</span><span class="name"></span></a>`;
  item.querySelector(".name").textContent = name;
  list.append(item);
}
features.tick("fetch", "Promise", "ES module", "class", "async");
document.getElementById("old-engine").remove();
</script>
</body>
</html>
""")

MODERN_GAME_PAGE = string.Template(MODERN_HEAD + """<body class="game">
<canvas id="scene"></canvas>
<div class="hud">
  <div><div class="server">$server_no区 · $server_name</div>""" + OLD_ENGINE + """
  <ul class="features" id="features"></ul></div>
</div>
<script type="module">
import { Features, GameLoop } from "/static/modern.js";
const features = new Features(document.getElementById("features"));
const loop = new GameLoop(document.getElementById("scene"));
await loop.start();
features.tick("ES module", "class", "requestAnimationFrame", "canvas");
document.getElementById("old-engine").remove();
</script>
</body>
</html>
""")


def servers_json(servers):
    """The server list the modern login page fetches."""
    return json.dumps([{"id": s[0], "name": s[1]} for s in servers], ensure_ascii=False).encode("utf-8")
