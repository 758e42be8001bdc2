// The modern demo pages' module: what Internet Explorer 11 cannot run (an
// ES module, classes, fetch, Promise, async functions, template strings).

export class Features {
  constructor(list) {
    this.list = list;
  }
  tick(...names) {
    for (const name of names) {
      const item = document.createElement("li");
      item.textContent = `✓ ${name}`;
      this.list.append(item);
    }
  }
}

export async function loadServers(url) {
  const response = await fetch(url, { cache: "no-store" });
  if (!response.ok) throw new Error(`server list: HTTP ${response.status}`);
  return response.json();
}

// A small canvas game loop: embers drift up and follow the pointer.
export class GameLoop {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d");
    this.embers = Array.from({ length: 80 }, () => this.ember());
    this.pointer = { x: 0.5, y: 0.8 };
    canvas.addEventListener("pointermove", (event) => {
      this.pointer = { x: event.clientX / canvas.width, y: event.clientY / canvas.height };
    });
  }
  ember() {
    return { x: Math.random(), y: 1 + Math.random(), speed: 0.002 + Math.random() * 0.004, size: 1 + Math.random() * 3 };
  }
  start() {
    return new Promise((resolve) => {
      let first = true;
      const frame = (time) => {
        this.draw(time);
        if (first) {
          first = false;
          resolve();
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
  }
  draw(time) {
    const { canvas, context } = this;
    canvas.width = window.innerWidth;
    canvas.height = window.innerHeight;
    context.fillStyle = `hsl(${(time / 80) % 360}, 40%, 12%)`;
    context.fillRect(0, 0, canvas.width, canvas.height);
    for (const ember of this.embers) {
      ember.y -= ember.speed;
      ember.x += (this.pointer.x - ember.x) * 0.002;
      if (ember.y < -0.05) Object.assign(ember, this.ember());
      context.fillStyle = "#ffb347";
      context.beginPath();
      context.arc(ember.x * canvas.width, ember.y * canvas.height, ember.size, 0, 2 * Math.PI);
      context.fill();
    }
  }
}
