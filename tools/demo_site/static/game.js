// The game page's live scene: a night over red mountains with a gold moon,
// embers rising, sparks that follow the mouse and bursts where it clicks.
(function () {
  "use strict";
  // The player's settings live in the browser's local storage from the first
  // visit on; the game tells its server which ones it runs with, and whether
  // they were kept from before (kept=1) or made just now (kept=0).
  (function () {
    var KEY = "velnari.settings", settings = null;
    try { settings = JSON.parse(window.localStorage.getItem(KEY) || "null"); } catch (e) { settings = null; }
    var kept = !!(settings && settings.quality && settings.since);
    if (!kept) {
      settings = { quality: "high", since: String(Date.now()) };
      try { window.localStorage.setItem(KEY, JSON.stringify(settings)); } catch (e) { /* private mode */ }
    }
    var query = "quality=" + encodeURIComponent(settings.quality) + "&since=" + encodeURIComponent(settings.since) +
      "&kept=" + (kept ? 1 : 0);
    if (window.fetch) window.fetch("/game/settings?" + query, { cache: "no-store", credentials: "same-origin" });
  })();

  var canvas = document.getElementById("scene");
  if (!canvas || !canvas.getContext) return;
  var ctx = canvas.getContext("2d");
  var width = 0, height = 0, ratio = 1;
  var ridges = [];
  var particles = [];
  var rings = [];
  var mouse = { x: -1, y: -1, inside: false };
  var MAX_PARTICLES = 1600;

  // Fixed pseudo-random ridges, so a resize keeps the same landscape.
  function makeRidge(seed, points) {
    var values = [];
    var s = seed;
    for (var i = 0; i <= points; i++) {
      s = (s * 9301 + 49297) % 233280;
      values.push(s / 233280);
    }
    return values;
  }
  ridges = [
    { shape: makeRidge(7, 18), base: 0.62, rise: 0.22, color: "#3a0709", speed: 4 },
    { shape: makeRidge(21, 14), base: 0.72, rise: 0.2, color: "#26040a", speed: 9 },
    { shape: makeRidge(42, 10), base: 0.84, rise: 0.16, color: "#120104", speed: 16 }
  ];

  function resize() {
    ratio = window.devicePixelRatio || 1;
    width = window.innerWidth;
    height = window.innerHeight;
    canvas.width = Math.max(1, Math.round(width * ratio));
    canvas.height = Math.max(1, Math.round(height * ratio));
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  }

  function spawn(x, y, speed, spread, life, hue, size) {
    if (particles.length >= MAX_PARTICLES) particles.shift();
    var angle = Math.random() * Math.PI * 2;
    var v = speed * (0.3 + Math.random() * spread);
    particles.push({
      x: x, y: y,
      vx: Math.cos(angle) * v, vy: Math.sin(angle) * v,
      life: life * (0.6 + Math.random() * 0.6), age: 0,
      hue: hue + Math.random() * 20, size: size * (0.5 + Math.random())
    });
  }

  function burst(x, y) {
    for (var i = 0; i < 90; i++) spawn(x, y, 260, 1, 1.3, 28, 2.6);
    for (var j = 0; j < 30; j++) spawn(x, y, 120, 1, 1.8, 45, 3.5);
    rings.push({ x: x, y: y, age: 0 });
  }

  function drawSky(t) {
    var sky = ctx.createLinearGradient(0, 0, 0, height);
    sky.addColorStop(0, "#12020a");
    sky.addColorStop(0.55, "#4a0a0e");
    sky.addColorStop(1, "#7a1a10");
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, width, height);

    var mx = width * 0.74, my = height * 0.26, r = Math.max(28, Math.min(width, height) * 0.075);
    var glow = ctx.createRadialGradient(mx, my, r * 0.6, mx, my, r * 4.5);
    glow.addColorStop(0, "rgba(255, 214, 120, 0.35)");
    glow.addColorStop(1, "rgba(255, 214, 120, 0)");
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, width, height);
    var moon = ctx.createRadialGradient(mx - r * 0.3, my - r * 0.3, r * 0.2, mx, my, r);
    moon.addColorStop(0, "#fff6d2");
    moon.addColorStop(1, "#e7b84a");
    ctx.fillStyle = moon;
    ctx.beginPath();
    ctx.arc(mx, my, r, 0, Math.PI * 2);
    ctx.fill();
    // A drifting band of cloud across the moon.
    ctx.fillStyle = "rgba(40, 4, 8, 0.55)";
    var cx = ((t * 12) % (width + 400)) - 200;
    ctx.beginPath();
    ctx.ellipse(cx, my + r * 0.4, 180, 14, 0, 0, Math.PI * 2);
    ctx.ellipse(cx + 120, my - r * 0.2, 120, 9, 0, 0, Math.PI * 2);
    ctx.fill();
  }

  function drawRidges(t) {
    for (var k = 0; k < ridges.length; k++) {
      var ridge = ridges[k];
      var n = ridge.shape.length - 1;
      var step = width / (n - 2);
      var offset = (t * ridge.speed) % step;
      var shift = Math.floor((t * ridge.speed) / step);
      ctx.fillStyle = ridge.color;
      ctx.beginPath();
      ctx.moveTo(0, height);
      for (var i = 0; i <= n; i++) {
        var value = ridge.shape[(i + shift) % (n + 1)];
        ctx.lineTo(i * step - offset, height * (ridge.base - ridge.rise * value));
      }
      ctx.lineTo(width, height);
      ctx.closePath();
      ctx.fill();
    }
    // A pagoda on the nearest ridge, lit at its windows.
    var px = width * 0.22, py = height * 0.7, s = Math.max(0.6, Math.min(width, height) / 700);
    ctx.fillStyle = "#0d0103";
    for (var f = 0; f < 4; f++) {
      var w = (70 - f * 12) * s, y = py - f * 34 * s;
      ctx.beginPath();
      ctx.moveTo(px - w, y);
      ctx.quadraticCurveTo(px, y - 12 * s, px + w, y);
      ctx.lineTo(px + w * 0.6, y - 10 * s);
      ctx.lineTo(px - w * 0.6, y - 10 * s);
      ctx.closePath();
      ctx.fill();
      ctx.fillRect(px - w * 0.45, y - 34 * s, w * 0.9, 26 * s);
      ctx.fillStyle = "rgba(255, 190, 90, " + (0.55 + 0.25 * Math.sin(t * 2 + f)) + ")";
      ctx.fillRect(px - 4 * s, y - 26 * s, 8 * s, 12 * s);
      ctx.fillStyle = "#0d0103";
    }
    ctx.fillRect(px - 80 * s, py, 160 * s, height - py);
  }

  function step(dt) {
    // Embers rise from the valley all the time.
    var embers = dt * Math.max(20, width / 30);
    for (var e = 0; e < embers; e++) {
      if (particles.length >= MAX_PARTICLES) break;
      particles.push({
        x: Math.random() * width, y: height + 4,
        vx: (Math.random() - 0.5) * 18, vy: -30 - Math.random() * 50,
        life: 4 + Math.random() * 4, age: 0, hue: 20 + Math.random() * 25, size: 1 + Math.random() * 1.6
      });
    }
    for (var i = particles.length - 1; i >= 0; i--) {
      var p = particles[i];
      p.age += dt;
      if (p.age >= p.life) {
        particles.splice(i, 1);
        continue;
      }
      p.vx *= 1 - 1.2 * dt;
      p.vy = p.vy * (1 - 1.2 * dt) + 40 * dt;
      p.x += p.vx * dt + Math.sin((p.age + i) * 3) * 0.3;
      p.y += p.vy * dt;
    }
    for (var r = rings.length - 1; r >= 0; r--) {
      rings[r].age += dt;
      if (rings[r].age > 0.9) rings.splice(r, 1);
    }
  }

  function drawParticles() {
    ctx.globalCompositeOperation = "lighter";
    for (var i = 0; i < particles.length; i++) {
      var p = particles[i];
      var fade = 1 - p.age / p.life;
      ctx.fillStyle = "hsla(" + p.hue + ", 100%, " + (50 + 30 * fade) + "%, " + fade + ")";
      ctx.beginPath();
      ctx.arc(p.x, p.y, p.size * (0.6 + fade), 0, Math.PI * 2);
      ctx.fill();
    }
    for (var r = 0; r < rings.length; r++) {
      var ring = rings[r], k = ring.age / 0.9;
      ctx.strokeStyle = "rgba(255, 214, 120, " + (1 - k) + ")";
      ctx.lineWidth = 3 * (1 - k) + 0.5;
      ctx.beginPath();
      ctx.arc(ring.x, ring.y, 10 + k * 140, 0, Math.PI * 2);
      ctx.stroke();
    }
    ctx.globalCompositeOperation = "source-over";
  }

  var last = 0;
  function frame(now) {
    var t = now / 1000;
    var dt = last ? Math.min(0.05, t - last) : 0.016;
    last = t;
    step(dt);
    drawSky(t);
    drawRidges(t);
    drawParticles();
    window.requestAnimationFrame(frame);
  }

  canvas.addEventListener("mousemove", function (event) {
    var moved = mouse.inside ? Math.hypot(event.clientX - mouse.x, event.clientY - mouse.y) : 0;
    mouse.x = event.clientX;
    mouse.y = event.clientY;
    mouse.inside = true;
    var count = Math.min(12, 2 + Math.floor(moved / 6));
    for (var i = 0; i < count; i++) spawn(mouse.x, mouse.y, 60, 1, 0.8, 35, 1.8);
  });
  canvas.addEventListener("mouseleave", function () { mouse.inside = false; });
  canvas.addEventListener("mousedown", function (event) { burst(event.clientX, event.clientY); });
  window.addEventListener("resize", resize);
  resize();
  window.requestAnimationFrame(frame);
})();
