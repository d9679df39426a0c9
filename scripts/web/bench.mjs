// The browser build's figures, from headless Chromium's own clock: the page's size compressed,
// the first frame after the page loaded (the median of several fresh loads), and a battle's
// frame rate. Prints them; asserts nothing.
//
//   node scripts/web/bench.mjs [--loads N] [--seconds S] [--renderer software|opengles2]
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { GamePage, launchBrowser, root, startServer } from "../../tests/web/page.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf("--" + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const loads = Number(option("loads", 5));
const seconds = Number(option("seconds", 10));
const renderer = option("renderer", "");
const pageDir = process.env.TD_WEB_PAGE || path.join(root, "build", "web", "page");
const query = renderer ? `?renderer=${renderer}` : "";
// SwiftShader, Chromium's CPU implementation of WebGL, where the machine has no GPU.
const browserArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

function sizes() {
  let raw = 0, gzip = 0, brotli = 0;
  const rows = [];
  for (const name of readdirSync(pageDir).sort()) {
    const bytes = readFileSync(path.join(pageDir, name));
    const g = gzipSync(bytes, { level: 9 }).length;
    const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length; gzip += g; brotli += b;
    rows.push(`  ${name.padEnd(28)} ${(bytes.length / 1024).toFixed(0).padStart(7)} KiB  gzip ${(g / 1024).toFixed(0).padStart(6)} KiB  brotli ${(b / 1024).toFixed(0).padStart(6)} KiB`);
  }
  console.log("page files:\n" + rows.join("\n"));
  console.log(`page total: ${(raw / 1048576).toFixed(2)} MiB, gzip ${(gzip / 1048576).toFixed(2)} MiB, brotli ${(brotli / 1048576).toFixed(2)} MiB`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrames(server) {
  const afterLoad = [], afterNavigation = [];
  for (let i = 0; i < loads; i++) {
    const browser = await launchBrowser({ args: browserArgs });
    const game = await GamePage.open(browser.context, server.url + query);
    await game.waitForFirstFrame();
    const s = await game.stats();
    afterLoad.push(s.firstFrameAt - s.loadedAt);
    afterNavigation.push(s.firstFrameAt);
    await browser.close();
  }
  console.log(`first frame after the page's load event: median ${median(afterLoad).toFixed(0)} ms ` +
              `(${afterLoad.map((x) => x.toFixed(0)).join(", ")}); after navigation: median ` +
              `${median(afterNavigation).toFixed(0)} ms`);
}

async function battle(server) {
  const browser = await launchBrowser({ args: browserArgs });
  const game = await GamePage.open(browser.context, server.url + (query ? query + "&" : "?") + "scene=Game&seed=5");
  await game.waitForFirstFrame();
  await game.tap("Canvas/HomeView/BattleButton");
  await game.waitFor("enemies on the map", async () => (await game.dump()).enemiesAlive > 0, 30000);
  const r = await game.page.evaluate((ms) => new Promise((resolve) => {
    const s = window.tdStats, f0 = s.frames, d0 = s.drawMs, t0 = performance.now();
    const gaps = [];
    let last = t0;
    function tick(t) {
      gaps.push(t - last);
      last = t;
      if (t - t0 < ms) requestAnimationFrame(tick);
      else {
        gaps.sort((a, b) => a - b);
        resolve({ fps: (s.frames - f0) * 1000 / (t - t0), drawMs: (s.drawMs - d0) / (s.frames - f0),
                  p95: gaps[Math.floor(gaps.length * 0.95)], over20: gaps.filter((g) => g > 20).length,
                  frames: s.frames - f0, renderer: s.renderer });
      }
    }
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const d = await game.dump();
  console.log(`battle (${r.renderer} renderer, wave ${d.currentWave}, ${d.enemiesAlive} enemies at the end): ` +
              `${r.fps.toFixed(1)} frames/s over ${seconds} s, frame gap p95 ${r.p95.toFixed(1)} ms, ` +
              `${r.over20} of ${r.frames} gaps over 20 ms, drawing ${r.drawMs.toFixed(2)} ms a frame`);
  await browser.close();
}

sizes();
const server = await startServer();
try {
  await firstFrames(server);
  await battle(server);
} finally {
  server.stop();
}
