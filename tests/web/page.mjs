// Drives the browser build in headless Chromium: starts the page's server, opens the page, taps the
// game's widgets with real pointer and touch events at the place a player would, and reads the
// game's state through the page's automation calls (src/web/WebAutomation.cpp).
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { execFileSync } from "node:child_process";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
const pageDir = path.resolve(process.env.TD_WEB_PAGE || path.join(root, "build", "web", "page"));
const nodeModules = path.resolve(process.env.TD_WEB_NODE_MODULES || path.join(root, "build", "web-deps", "node", "node_modules"));
const { chromium } = createRequire(path.join(nodeModules, "/"))("playwright-core");

export const LOGICAL = { width: 720, height: 1280 };

function chromiumPath() {
  if (process.env.TD_CHROMIUM) return process.env.TD_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH (install Debian's chromium, or set TD_CHROMIUM)");
}

// The page's server on a free loopback port; resolves to { url, stop }.
export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("/usr/bin/python3", [path.join(root, "scripts", "web", "serve.py"), "--port", "0", "--dir", pageDir],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the page's server stopped (${code})`)));
    server.stdout.setEncoding("utf8");
    // A test that dies leaves no server behind.
    const kill = () => server.kill();
    process.once("exit", kill);
    server.stdout.once("data", (line) => {
      resolve({ url: line.trim(), stop: () => { server.removeAllListeners("exit"); process.off("exit", kill); server.kill(); } });
    });
  });
}

// A browser with a profile of its own (its IndexedDB is the game's saved data), removed on close.
export async function launchBrowser({ viewport = { width: 540, height: 960 }, args = [] } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "td-web-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport,
    hasTouch: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", ...args],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One tab of the game.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.logs = [];
    page.on("console", (m) => this.logs.push(m.text()));
    page.on("pageerror", (e) => this.logs.push("pageerror: " + e.message));
  }

  static async open(context, url) {
    const game = new GamePage(await context.newPage());
    await game.page.goto(url);
    return game;
  }

  stats() { return this.page.evaluate(() => window.tdStats); }

  async waitFor(what, predicate, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await predicate();
      if (last) return last;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}\n` + this.logs.slice(-30).join("\n"));
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  async waitForFirstFrame() {
    await this.waitFor("the first frame", async () => (await this.stats()).firstFrameAt !== null);
  }

  async call(name, arg) {
    const text = await this.page.evaluate(([n, a]) => window.Module.ccall(n, "string", a === undefined ? [] : ["string"],
                                                                          a === undefined ? [] : [a]), [name, arg]);
    return JSON.parse(text);
  }
  dump() { return this.call("td_web_dump"); }
  prefs() { return this.call("td_web_prefs"); }

  // Page coordinates of a point of the logical 720 x 1280 screen, as the canvas letterboxes it.
  async pagePoint(x, y) {
    const r = await this.page.locator("#canvas").boundingBox();
    const scale = Math.min(r.width / LOGICAL.width, r.height / LOGICAL.height);
    const ox = r.x + (r.width - LOGICAL.width * scale) / 2;
    const oy = r.y + (r.height - LOGICAL.height * scale) / 2;
    return { x: ox + x * scale, y: oy + y * scale };
  }

  // A tap at a logical point: a mouse click, or a touch when `touch` is set.
  async tapAt(x, y, { touch = false } = {}) {
    const p = await this.pagePoint(x, y);
    if (touch) await this.page.touchscreen.tap(p.x, p.y);
    else await this.page.mouse.click(p.x, p.y);
  }

  // A tap on the widget at PATH, where the game says a tap on it lands; fails when it is covered.
  async tap(widget, options) {
    const point = await this.waitFor(`${widget} to be tappable`, async () => {
      const p = await this.call("td_web_tap_point", widget);
      return p.error ? null : p;
    }, options?.timeoutMs ?? 10000);
    await this.tapAt(point.x, point.y, options);
  }

  // The canvas as the browser shows it: { width, height, pixels (RGBA) }.
  async screenshot(file) {
    const png = await this.page.locator("#canvas").screenshot(file ? { path: file } : {});
    return decodePng(png);
  }
}

// A PNG as Chromium writes its screenshots (8-bit RGB or RGBA, not interlaced) to RGBA pixels.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error("unexpected PNG format");
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") data.push(body);
    else if (type === "IEND") break;
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = v & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    pixels[i * 4] = rows[i * channels];
    pixels[i * 4 + 1] = rows[i * channels + 1];
    pixels[i * 4 + 2] = rows[i * channels + 2];
    pixels[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, pixels };
}
