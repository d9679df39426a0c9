// The browser build played in headless Chromium as a player would: the first launch from consent
// to a purchase on the board, then what a reload, a closed tab and a second tab find. The steps
// share one browser profile, whose IndexedDB holds the saved data, and run in order.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { GamePage, launchBrowser, startServer } from "./page.mjs";

const PRIVACY_AGREE = "Canvas/PrivacyPolicyPanel/Panel/Body/ContentPanel/TYButton";
const START = "Canvas/StartGameButton";
const BATTLE = "Canvas/HomeView/BattleButton";
const BUY_ATTACK = "Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton";
const WAVE_CAPTION = "Canvas/GameView/WaveBanner/Caption";
// The game center's sign-in dialog draws its own buttons (not widgets): 登录 sits at the right of
// the dialog's button row (sdk/gamecenter LoginDialog::LoginButton, sdk/host Dialog).
const LOGIN_BUTTON = { x: 496, y: 838 };
const HAN = /[\u4e00-\u9fff]/;

let server, browser, context, game;
const savedAtQuit = {};

// Every key saved before the page went away reads back the same (leaving may save more).
function assertKept(now, before) {
  for (const [key, value] of Object.entries(before)) assert.deepEqual(now[key], value, `saved key ${key}`);
}

// Distinct colours, and the share of `rect` (logical, in the screenshot's scale) whose pixels
// are light (text on a dark or coloured pill).
function colours(shot) {
  const seen = new Set();
  for (let i = 0; i < shot.pixels.length; i += 4)
    seen.add((shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2]);
  return seen.size;
}
function lightShare(shot, rect) {
  const scale = Math.min(shot.width / 720, shot.height / 1280);
  const ox = (shot.width - 720 * scale) / 2, oy = (shot.height - 1280 * scale) / 2;
  let light = 0, all = 0;
  for (let y = Math.round(oy + rect[1] * scale); y < Math.round(oy + (rect[1] + rect[3]) * scale); y++) {
    for (let x = Math.round(ox + rect[0] * scale); x < Math.round(ox + (rect[0] + rect[2]) * scale); x++) {
      const i = (y * shot.width + x) * 4;
      all++;
      if (shot.pixels[i] > 230 && shot.pixels[i + 1] > 230 && shot.pixels[i + 2] > 230) light++;
    }
  }
  return light / all;
}

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  context = browser.context;
});
after(async () => {
  await browser?.close();
  server?.stop();
});

describe("the game in a browser", () => {
  test("a first launch: consent, sign-in, the loading bar, a battle and a purchase with taps", async () => {
    game = await GamePage.open(context, server.url);
    await game.waitForFirstFrame();
    const first = await game.dump();
    assert.equal(first.scene, "Start");
    assert.equal(first.start.privacyPanel, true, "a first launch shows the privacy policy");

    await game.tap(PRIVACY_AGREE);
    await game.tap(START);
    await game.waitFor("the game center's sign-in dialog", async () => (await game.dump()).sdk.overlay === "login");
    await game.tapAt(LOGIN_BUTTON.x, LOGIN_BUTTON.y);
    const loading = await game.waitFor("the loading bar", async () => {
      const d = await game.dump();
      return d.scene === "Start" && d.start.loading && d.start.loadingFill > 0 ? d : null;
    });
    assert.equal(loading.pelJoint.isLoggedIn, true);
    // The bar runs ten seconds of real time, then the battle scene takes over.
    await game.waitFor("the battle scene", async () => (await game.dump()).scene === "Game", 20000);

    await game.tap(BATTLE, { touch: true });
    const playing = await game.waitFor("coin from the first kills", async () => {
      const d = await game.dump();
      return d.gameState === 1 && d.goldInGame >= 20 ? d : null;
    }, 60000);
    const levelBefore = await game.call("td_web_widget", BUY_ATTACK + "/Price");
    await game.tap(BUY_ATTACK);
    const bought = await game.waitFor("the purchase", async () => {
      const d = await game.dump();
      return d.goldInGame < playing.goldInGame ? d : null;
    });
    assert.ok(bought.turret.attack > playing.turret.attack, "the attack row's purchase raised the turret's attack");
    const levelAfter = await game.call("td_web_widget", BUY_ATTACK + "/Price");
    assert.notEqual(levelAfter.text, levelBefore.text, "the row's price moved on");

    // The picture: the battle drawn with the world's art, its captions in Chinese.
    const shot = await game.screenshot();
    assert.ok(colours(shot) >= 400, `the battle screen has ${colours(shot)} colours`);
    const caption = await game.call("td_web_widget", WAVE_CAPTION);
    assert.match(caption.text, HAN, "the wave banner's caption is Chinese");
    assert.equal(caption.font, "Noto Sans CJK SC");
    assert.equal(caption.missingGlyphs, 0, `the page's font has every character of "${caption.text}"`);
    const ink = lightShare(shot, caption.rect);
    assert.ok(ink > 0.015 && ink < 0.6, `the wave banner's caption is drawn (${(ink * 100).toFixed(1)}% of its box)`);
    assert.ok(game.logs.some((l) => l.includes("[ChineseFontManager]") && l.includes("Noto Sans CJK SC")),
              "the game chose the page's Chinese font");

    // Everything written is in IndexedDB once the page's copies are done.
    await game.page.evaluate(() => window.Module.tdSaves.idle());
    Object.assign(savedAtQuit, await game.prefs());
    assert.equal(savedAtQuit.PrivacyPolicyAccepted, 1);
    assert.equal(savedAtQuit.PeloraFirstRealLoginSucceeded_v2, 1);
    assert.deepEqual(game.logs.filter((l) => l.startsWith("pageerror")), []);
  });

  test("a reload keeps every saved key, and the second launch shows no privacy panel", async () => {
    await game.page.reload();
    await game.waitForFirstFrame();
    const d = await game.dump();
    assert.equal(d.scene, "Start");
    assert.equal(d.start.privacyPanel, false);
    assert.equal(d.start.consent, true);
    assertKept(await game.prefs(), savedAtQuit);
  });

  test("a second tab is refused while the game is open, says why, and starts once the first has closed", async () => {
    const second = new GamePage(await context.newPage());
    await second.page.goto(server.url);
    await second.page.waitForFunction(() => window.tdStats && window.tdStats.refused === true);
    assert.match(await second.page.locator("#notice").innerText(), /另一个标签页/);
    await second.page.waitForTimeout(500);
    assert.equal(await second.page.evaluate(() => window.Module === undefined), true,
                 "the second tab does not start the game while the first is open");
    await game.page.close();
    await second.waitForFirstFrame();
    game = second;
    assertKept(await game.prefs(), savedAtQuit);
  });

  test("the browser's back gesture is the back key", async () => {
    await game.tap(START);
    await game.waitFor("the game center's sign-in dialog", async () => (await game.dump()).sdk.overlay === "login");
    await game.page.goBack();
    await game.waitFor("the dialog cancelled by the back key", async () => {
      const d = await game.dump();
      return d.sdk.overlay === null && !d.start.signingIn;
    });
    assert.equal(game.page.url(), server.url, "the page stays");
  });

  test("a closed tab's saves are found by the next one", async () => {
    await game.page.close();
    game = await GamePage.open(context, server.url);
    await game.waitForFirstFrame();
    assertKept(await game.prefs(), savedAtQuit);
    assert.equal((await game.dump()).start.privacyPanel, false);
  });

  test("saves IndexedDB would not give are not written over by a fresh start", async () => {
    await game.page.close();
    // The first open of the database (the read at start) fails; later ones would work.
    const page = await context.newPage();
    await page.addInitScript(() => {
      const open = indexedDB.open.bind(indexedDB);
      let calls = 0;
      indexedDB.open = (...args) => {
        if (calls++ === 0) throw new DOMException("refused for the test", "UnknownError");
        return open(...args);
      };
    });
    const broken = new GamePage(page);
    await page.goto(server.url);
    await broken.waitForFirstFrame();
    assert.match(await page.locator("#warning").innerText(), /进度不会保存/);
    assert.equal((await broken.dump()).start.privacyPanel, true, "nothing was read: a fresh start");
    await broken.tap(PRIVACY_AGREE);  // a write into this run's fresh store
    await broken.waitFor("the consent written", async () => (await broken.prefs()).PrivacyPolicyAccepted === 1);
    await page.evaluate(() => window.Module.tdSaves.idle());
    await page.close();

    game = await GamePage.open(context, server.url);
    await game.waitForFirstFrame();
    assertKept(await game.prefs(), savedAtQuit);
  });
});
