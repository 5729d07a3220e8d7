// The web build in headless Chromium (WebGL 2 through SwiftShader) as a phone's browser: 540 × 960,
// touch, and the phone's rule that sound starts only from a tap. Checks, in order: the first frame shows
// the menu (and its time); sound waits for the first tap; a touch tap on Play and one on the level's
// intro card put the UI in Play, the first starting the sound; a touch drag moves the level's force
// field and the level's solution, played with touch, wins it; "Show me" on the pause panel plays the
// next level's hint (its solution is in the web data); a reload and a browser restart with the same
// profile resume the saved level; the manifest (both orientations) and its icons load, the service
// worker caches the build and the game starts offline. Prints the figures it measured; exits non-zero
// with the failed check's message.
//
//   node browser-test.mjs BUILD_DIR ASSETS_DIR
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check, launch, phone, serve, sleep } from "./browsers.mjs";
import { playFromMenu, status, tap, tapButton, toPage, waitFor, winLevel, savesStored } from "./game.mjs";
import { decodePng, meanColour } from "./png.mjs";

const [buildDir, assetsDir] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), "orrery-browser-"));
const figures = {};
const tabs = [];
let step = "starting";

async function open(browser, url) {
  const tab = await browser.newTab();
  tabs.push(tab);
  await tab.goto(url);
  return tab;
}

async function run() {
  const server = await serve(buildDir);
  const url = server.url;
  let browser = await launch("chromium", { profile });
  try {
    step = "first frame";
    const started = Date.now();
    let tab = await open(browser, url + "index.html");
    let s = await waitFor(tab, "the first frame", (x) => x.frames > 0 && x.startButton, 30);
    figures.firstFrameMs = Math.round(await tab.evaluate(() => Module.orreryFirstFrameMs));
    figures.firstFrameWallMs = Date.now() - started;
    await sleep(700);  // the menu's panel opens
    s = await status(tab);
    const shot = decodePng(await tab.page.screenshot({ type: "png" }));
    const desktop = decodePng(readFileSync(join(assetsDir, "..", "docs", "screenshots", "main-menu.png")));
    const button = toPage(s, s.startButton);
    const here = meanColour(shot, button.x, button.y, 6);
    const there = meanColour(desktop, (button.x * desktop.width) / phone.width,
      (button.y * desktop.height) / phone.height, 6);
    const background = meanColour(shot, 20, 480, 4);
    const distance = (p, q) => Math.hypot(...p.map((v, i) => v - q[i]));
    check(distance(here, there) < 40,
      `the start button's colour ${here.map(Math.round)} is not the desktop's ${there.map(Math.round)}`);
    check(distance(here, background) > 20, "the canvas is blank where the start button stands");

    step = "tap on Play";
    const audioState = () => tab.evaluate(() =>
      window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    figures.audioBeforeTap = await audioState();
    check(figures.audioBeforeTap === "suspended", "sound before the first tap: " + figures.audioBeforeTap);
    await tap(tab, s, s.startButton);
    s = await waitFor(tab, "the level's intro card after a tap on start", (x) => x.intro && x.startButton, 10);
    await sleep(500);  // the card slides in
    s = await status(tab);
    await tap(tab, s, s.startButton);
    s = await waitFor(tab, "the UI in Play after a tap on the card", (x) => x.ui === "Play" && x.playing, 10);
    await sleep(100);
    check(tab.lines.some((l) => l.includes("ui: Play")), "no \"ui: Play\" line in the console");
    for (let i = 0; i < 40 && (await audioState()) !== "running"; ++i) await sleep(50);
    figures.audio = await audioState();
    check(figures.audio === "running", "sound does not run after the first tap: " + figures.audio);

    step = "drag and win";
    const levelWon = s.level;
    const won = await winLevel(tab, assetsDir);
    figures.levelWonGameSeconds = +won.seconds.toFixed(2);

    step = "frame rate in play";
    await tapButton(tab, "continueButton", "MainMenu");
    await playFromMenu(tab);
    s = await waitFor(tab, "the next level in play", (x) => x.ui === "Play" && x.level !== levelWon, 10);
    const nextLevel = s.level;
    const a = await status(tab);
    await sleep(3000);
    const b = await status(tab);
    figures.gameFps = +((b.frames - a.frames) / 3).toFixed(1);
    figures.gameFrameMs = +b.frameMs.toFixed(2);
    figures.ballsInPlay = b.balls;

    step = "show me";
    await tapButton(tab, "pauseButton", (x) => x.overlay === "Pause");
    await tapButton(tab, "hintButton", (x) => x.hint && !x.paused && x.overlay === "None");

    step = "reload";
    await savesStored(tab);
    await tab.reload();
    s = await waitFor(tab, "the game after a reload", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `after a reload the level is ${s.level}, not the saved ${nextLevel}`);

    step = "browser restart";
    await browser.close();
    browser = await launch("chromium", { profile });
    tab = await open(browser, url + "index.html");
    s = await waitFor(tab, "the game after a browser restart", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `after a browser restart the level is ${s.level}, not the saved ${nextLevel}`);

    step = "installable and offline";
    const install = await tab.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const icons = await Promise.all(manifest.icons.map(async (i) => (await fetch(i.src)).ok));
      await navigator.serviceWorker.ready;
      const cache = await caches.open("orrery");
      const cached = await Promise.all(["orrery.wasm", "orrery.data", "orrery.js"].map(async (f) => !!(await cache.match(f))));
      return { display: manifest.display, orientation: manifest.orientation, icons, cached };
    });
    check(install.display === "standalone" && install.orientation === "any", "manifest: " + JSON.stringify(install));
    check(install.icons.every(Boolean), "an icon of the manifest does not load");
    check(install.cached.every(Boolean), "the service worker has not cached the build: " + install.cached);
    await tab.page.setOfflineMode(true);
    await tab.reload();
    s = await waitFor(tab, "the game offline", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `offline the level is ${s.level}, not the saved ${nextLevel}`);
    await tab.page.setOfflineMode(false);
    const errors = tabs.flatMap((t) => t.lines).filter((l) => /page error|saves: .*failed/.test(l));
    check(errors.length === 0, "errors on the page: " + errors.join(" | "));
  } finally {
    await browser.close();
    server.stop();
    rmSync(profile, { recursive: true, force: true });
  }
}

run().then(
  () => {
    console.log("web: " + JSON.stringify(figures));
    console.log("web browser test: passed");
  },
  (e) => {
    console.error(`web browser test failed at "${step}": ${e.message}`);
    if (process.env.ORRERY_WEB_DEBUG) console.error(e.stack);
    const lines = tabs.flatMap((t) => t.lines);
    console.error("last console lines:\n  " + lines.slice(-15).join("\n  "));
    process.exit(1);
  });
