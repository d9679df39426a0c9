// The page around the game: it lays out the file system the program expects (the assets and the
// font from the package, the saved data from IndexedDB), holds the one-game-per-browser lock,
// turns the browser's back gesture and tab visibility into the game's, and shows what the
// program reports (loading, the first frame, the end). The program is turret-defence.js.
"use strict";

(function () {
  const SAVE_DIR = "/save";
  const LOCK_NAME = "turret-defence-data";
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const noticeSmall = document.getElementById("notice-small");
  const noticeBar = document.getElementById("notice-bar");
  const canvas = document.getElementById("canvas");

  // What the tests and the curious read: timings from the browser's own clock (ms since the
  // page's navigation started), frames drawn, saves copied to IndexedDB.
  const stats = (window.tdStats = {
    loadedAt: null, mainAt: null, firstFrameAt: null, firstFrameProgramMs: null, renderer: null,
    frames: 0, drawMs: 0, persists: 0, persistErrors: 0, stopped: null,
  });

  // A line over the game that goes away by itself.
  function warn(text) {
    const w = document.getElementById("warning");
    w.textContent = text;
    w.hidden = false;
    setTimeout(() => { w.hidden = true; }, 8000);
  }

  function show(text, small, progress) {
    notice.hidden = false;
    noticeText.textContent = text;
    noticeSmall.textContent = small || "";
    noticeBar.parentElement.style.display = progress === undefined ? "none" : "";
    if (progress !== undefined) noticeBar.style.width = Math.round(progress * 100) + "%";
  }

  // Options from the address: ?dev, ?scene=Game, ?seed=7, ?ads=off, ?frames=N (the program's own
  // options), ?renderer=opengles2 (SDL's WebGL renderer instead of the software one).
  function programArguments() {
    const q = new URLSearchParams(location.search);
    const args = ["--data-dir", SAVE_DIR];
    if (q.has("dev")) args.push("--dev");
    for (const name of ["scene", "seed", "ads", "frames"])
      if (q.get(name)) args.push("--" + name, q.get(name));
    return args;
  }

  // Copies of the save folder into IndexedDB: one at a time; a change made while one runs starts
  // another after it. `idle()` resolves once everything written has been copied.
  const saves = {
    busy: false, again: false, waiters: [], unreadable: false,
    persist() {
      // Saves that could not be read are not written over with this run's fresh start.
      if (this.unreadable) return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      Module.FS.syncfs(false, (err) => {
        this.busy = false;
        if (err) {
          if (stats.persistErrors++ === 0) warn("无法保存进度。 The browser does not keep this game's progress (IndexedDB refused it).");
          console.error("[WebSaves] cannot copy the saves to IndexedDB:", err);
        }
        else stats.persists++;
        if (this.again) { this.again = false; this.persist(); return; }
        const waiters = this.waiters; this.waiters = [];
        waiters.forEach((w) => w());
      });
    },
    idle() {
      Module._td_web_persist_if_changed();
      return this.busy || this.again ? new Promise((resolve) => this.waiters.push(resolve)) : Promise.resolve();
    },
  };

  const page = {
    firstFrame(programMs, renderer) {
      stats.firstFrameAt = performance.now();
      stats.firstFrameProgramMs = programMs;
      stats.renderer = renderer;
      notice.hidden = true;
      console.log(`[page] first frame at ${stats.firstFrameAt.toFixed(0)} ms after navigation ` +
                  `(${(stats.firstFrameAt - stats.loadedAt).toFixed(0)} ms after the page loaded), ${renderer}`);
    },
    frame(frames, drawMs) { stats.frames = frames; stats.drawMs += drawMs; },
    stopped(code, message) {
      stats.stopped = code;
      saves.idle().then(() => {
        if (code === 0) show("游戏已退出。刷新页面可以再玩。", "The game has ended. Reload the page to play again.");
        else show("游戏无法继续运行。", message || "The game stopped.");
      });
    },
  };

  function start() {
    const Module = (window.Module = {
      canvas,
      arguments: programArguments(),
      tdPage: page,
      tdSaves: saves,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus(text) {
        // Emscripten reports the download as "Downloading data... (done/total)".
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m) show("正在加载…", "Loading…", Number(m[1]) / Number(m[2]));
      },
      preRun: [() => {
        const FS = Module.FS;
        Module.ENV.TD_ASSETS_DIR = "/assets";
        const renderer = new URLSearchParams(location.search).get("renderer");
        if (renderer) Module.ENV.SDL_RENDER_DRIVER = renderer;
        FS.mkdir(SAVE_DIR);
        FS.mount(Module.IDBFS || FS.filesystems.IDBFS, {}, SAVE_DIR);
        Module.addRunDependency("td-saves");
        FS.syncfs(true, (err) => {
          if (err) {
            saves.unreadable = true;
            console.error("[WebSaves] cannot read the saves from IndexedDB; this run's progress will not be kept:", err);
            warn("无法读取存档，本次进度不会保存。 The saved progress cannot be read; this run's progress will not be kept.");
          }
          Module.removeRunDependency("td-saves");
        });
      }],
      onRuntimeInitialized() { stats.mainAt = performance.now(); },
      onAbort(what) { show("游戏出错了。", String(what)); },
    });
    // The browser's back gesture is the game's back key: the page keeps one entry of its own on
    // top of the history and puts it back each time the gesture takes it.
    history.pushState({ td: true }, "");
    addEventListener("popstate", () => {
      history.pushState({ td: true }, "");
      if (Module._td_web_back) Module._td_web_back();
    });
    // A hidden tab is a paused app; its saves go to IndexedDB before the tab may close.
    const visibility = () => { if (Module._td_web_visibility) Module._td_web_visibility(document.hidden ? 0 : 1); };
    document.addEventListener("visibilitychange", visibility);
    addEventListener("pagehide", () => { if (Module._td_web_visibility) Module._td_web_visibility(0); });
    // Sound may start once the player has touched the page (SDL resumes its audio context at
    // the next gesture if the browser held it back).
    const gesture = () => { if (Module._td_web_gesture) Module._td_web_gesture(); };
    for (const type of ["pointerdown", "touchend", "keydown"]) addEventListener(type, gesture, { capture: true });
    // Writes made while no frame runs (a hidden tab) are copied too.
    setInterval(() => { if (Module._td_web_persist_if_changed) Module._td_web_persist_if_changed(); }, 1000);
    canvas.focus();
    const script = document.createElement("script");
    script.src = "turret-defence.js";
    script.onerror = () => show("无法加载游戏。", "turret-defence.js could not be loaded.");
    document.body.appendChild(script);
  }

  addEventListener("load", () => { stats.loadedAt = performance.now(); });
  if (!self.crossOriginIsolated) {
    show("此页面需要跨源隔离才能运行游戏。", "The game needs a cross-origin isolated page (its threads share memory): " +
         "serve it with ./play web, or with the headers Cross-Origin-Opener-Policy: same-origin and " +
         "Cross-Origin-Embedder-Policy: require-corp.");
    return;
  }
  // One game per browser profile, as one game per data folder on the desktop: a second tab
  // would write over the first one's progress. The lock is held for as long as the tab lives.
  if (!navigator.locks) {
    console.warn("[page] this browser has no Web Locks: a second tab of the game is not refused");
    start();
    return;
  }
  const holdAndStart = () => {
    stats.refused = false;
    start();
    return new Promise(() => {});
  };
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
    if (lock) return holdAndStart();
    // Refused while the other tab lives; this one starts once that tab has closed.
    stats.refused = true;
    show("游戏已在另一个标签页中打开。关闭那个标签页后，游戏会在这里开始。",
         "The game is already open in another tab of this browser, which keeps its progress there. " +
         "Close that tab and the game starts here.");
    navigator.locks.request(LOCK_NAME, holdAndStart);
    return undefined;
  });
})();
