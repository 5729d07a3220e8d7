// The web build in headless Chromium (WebGL 2 through SwiftShader), driven with puppeteer-core as a
// phone's browser: 540 × 960, touch. Checks, in order: the first frame shows the menu (and its time);
// a touch tap on Play puts the UI in Play; a touch drag moves the level's force field and the level's
// solution, played with touch, wins it; sound runs after the tap; a hidden page pauses the game clock;
// a reload and a browser restart with the same profile resume the saved level; the manifest and its
// icons load, the service worker caches the build and the game starts offline; it measures the frame
// rate with 50 balls in play (?arena=50); and level 1 is played by touch on a tall phone held both ways
// with every button inside the window (phone-shapes.mjs). Prints the figures it measured; exits non-zero
// with the failed check's message.
//
//   node browser-test.mjs BUILD_DIR ASSETS_DIR [--keep-profile DIR]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";
import { inflateSync } from "node:zlib";
import { playOnPhones } from "./phone-shapes.mjs";

const require = createRequire(process.env.ORRERY_WEB_TOOLS + "/");
const puppeteer = require("puppeteer-core");

const [buildDir, assetsDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const profile = mkdtempSync(join(tmpdir(), "orrery-browser-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figures = {};
let step = "starting";

function check(ok, message) {
  if (!ok) throw new Error(message);
}

// ---- PNG pixels (8-bit RGB or RGBA, not interlaced: what Chromium and the desktop app write) ----
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      check(body[8] === 8 && body[12] === 0, "PNG: only 8-bit, non-interlaced images are read");
      channels = { 2: 3, 6: 4 }[body[9]];
      check(channels, "PNG: only RGB and RGBA images are read");
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => pixels[y * stride + x * channels + i]) };
}

// Mean colour of a square of `size` pixels around (x, y), rows counted from the top.
function meanColour(image, x, y, size) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -size; dy <= size; ++dy)
    for (let dx = -size; dx <= size; ++dx) {
      const px = image.at(Math.round(x + dx), Math.round(y + dy));
      px.forEach((v, i) => (sum[i] += v));
      ++n;
    }
  return sum.map((v) => v / n);
}

// ---- the page ----
async function serve() {
  const server = spawn("python3", [new URL("./serve.py", import.meta.url).pathname, buildDir, "--port", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(String(d).trim()));
    server.once("exit", (code) => reject(new Error("the static server exited with " + code)));
  });
  return { server, url };
}

async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--autoplay-policy=user-gesture-required"],
  });
}

const userAgent =
  "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36";
const log = [];
async function open(browser, url) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent,
  });
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

async function status(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return { error: "not loaded" };
    return JSON.parse(UTF8ToString(Module._OrreryWebStatus()));
  });
}

async function ask(page, fn, ...args) {
  return page.evaluate((name, list) => {
    const types = list.map((a) => (typeof a === "number" ? "number" : "string"));
    return JSON.parse(Module.ccall(name, "string", types, list));
  }, fn, args);
}

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await status(page);
    if (!last.error && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(last)})`);
}

// Drawable pixels (bottom-left origin) to page points.
function toPage(s, [x, y]) {
  return { x: (x * 540) / s.width, y: ((s.height - 1 - y) * 960) / s.height };
}

async function tap(page, s, point) {
  const p = toPage(s, point);
  await page.touchscreen.tap(p.x, p.y);
}

async function drag(page, s, from, to, seconds) {
  const a = toPage(s, from), b = toPage(s, to);
  await page.touchscreen.touchStart(a.x, a.y);
  const steps = Math.max(2, Math.round(seconds * 30));
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await sleep((seconds * 1000) / steps);
  }
  await page.touchscreen.touchEnd();
}

// Taps a button named in the status (startButton, continueButton) until the UI gets to `ui`; panels
// slide in, so the button is tapped once it has stopped moving, and again if the first tap fell short.
async function tapButton(page, button, ui, seconds = 10) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    let s = await waitFor(page, `the ${button}`, (x) => x[button], seconds);
    for (let i = 0; i < 20; ++i) {
      await sleep(150);
      const next = await status(page);
      if (next[button] && next[button][0] === s[button][0] && next[button][1] === s[button][1]) break;
      s = next;
    }
    await tap(page, s, s[button]);
    try {
      return await waitFor(page, `the UI in ${ui} after a tap on the ${button}`, (x) => x.ui === ui, 3);
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
}

async function run() {
  const { server, url } = await serve();
  let browser = await launch();
  try {
    step = "first frame";
    const started = Date.now();
    let page = await open(browser, url + "index.html");
    let s = await waitFor(page, "the first frame", (x) => x.frames > 0 && x.startButton, 30);
    figures.firstFrameMs = Math.round(await page.evaluate(() => Module.orreryFirstFrameMs));
    figures.firstFrameWallMs = Date.now() - started;
    await sleep(700);  // the menu's panel opens
    s = await status(page);
    const shot = decodePng(await page.screenshot({ type: "png" }));
    const desktop = decodePng(readFileSync(join(assetsDir, "..", "docs", "screenshots", "main-menu.png")));
    const button = toPage(s, s.startButton);
    const here = meanColour(shot, button.x, button.y, 6);
    const there = meanColour(desktop, (button.x * desktop.width) / 540, (button.y * desktop.height) / 960, 6);
    const background = meanColour(shot, 20, 480, 4);
    const distance = (p, q) => Math.hypot(...p.map((v, i) => v - q[i]));
    check(distance(here, there) < 40,
      `the start button's colour ${here.map(Math.round)} is not the desktop's ${there.map(Math.round)}`);
    check(distance(here, background) > 20, "the canvas is blank where the start button stands");

    step = "tap on Play";
    await tap(page, s, s.startButton);
    s = await waitFor(page, "the UI in Play after a tap on start", (x) => x.ui === "Play" && x.playing, 10);
    await sleep(100);
    s = await status(page);
    check(log.some((l) => l.includes("ui: Play")), "no \"ui: Play\" line in the console");
    figures.audio = await page.evaluate(() =>
      window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    check(figures.audio === "running", "sound does not run after the first tap: " + figures.audio);

    step = "drag and win";
    const key = s.levelName.toLowerCase().replace(/[^a-z0-9]/g, "");
    const solution = JSON.parse(readFileSync(join(assetsDir, "levels", key + ".solution.json"), "utf8"));
    const levelWon = s.level;
    const t0 = s.time;
    for (const e of solution.events) {
      check(e.drag, `${key}.solution.json: the browser test plays drags only`);
      await waitFor(page, "the solution's time", (x) => x.time - t0 >= e.t, 30);
      const before = await ask(page, "OrreryWebPositionOf", e.drag);
      const from = (await ask(page, "OrreryWebScreenOf", e.drag)).screen;
      const to = (await ask(page, "OrreryWebFloorScreen", e.to[0], e.to[1])).screen;
      check(from && to, `${e.drag}: no screen point`);
      await drag(page, await status(page), from, to, e.seconds);
      const after = await ask(page, "OrreryWebPositionOf", e.drag);
      const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
      check(moved > 0.5, `the touch drag did not move ${e.drag} (moved ${moved.toFixed(2)})`);
    }
    s = await waitFor(page, "the level won", (x) => x.ui === "Win", solution.timeLimit * 3 + 10);
    figures.levelWonGameSeconds = +(s.time - t0).toFixed(2);

    step = "frame rate in play";
    await tapButton(page, "continueButton", "MainMenu");
    await tapButton(page, "startButton", "Play");
    s = await waitFor(page, "the next level in play", (x) => x.ui === "Play" && x.level !== levelWon, 10);
    const nextLevel = s.level;
    const a = await status(page);
    await sleep(3000);
    const b = await status(page);
    figures.gameFps = +((b.frames - a.frames) / 3).toFixed(1);
    figures.gameFrameMs = +b.frameMs.toFixed(2);
    figures.ballsInPlay = b.balls;

    step = "hidden page";
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const hidden = await waitFor(page, "the pause of a hidden page", (x) => x.paused, 5);
    const audioState = () => page.evaluate(() => Module.SDL2.audioContext.state);
    for (let i = 0; i < 40 && (await audioState()) !== "suspended"; ++i) await sleep(50);
    check((await audioState()) === "suspended", "sound still plays while the page is hidden");
    await sleep(1000);
    const still = await status(page);
    check(still.time === hidden.time && still.frames > hidden.frames,
      `the game clock moved while the page was hidden (${hidden.time} → ${still.time})`);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitFor(page, "play resumed", (x) => !x.paused && x.time > still.time, 5);
    for (let i = 0; i < 40 && (await audioState()) !== "running"; ++i) await sleep(50);
    check((await audioState()) === "running", "sound does not come back with the page");

    step = "reload";
    await waitFor(page, "the save synced", () => log.some((l) => l.includes("saves: synced")), 10);
    await sleep(500);
    await page.reload({ waitUntil: "load" });
    s = await waitFor(page, "the game after a reload", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `after a reload the level is ${s.level}, not the saved ${nextLevel}`);

    step = "browser restart";
    await browser.close();
    browser = await launch();
    page = await open(browser, url + "index.html");
    s = await waitFor(page, "the game after a browser restart", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `after a browser restart the level is ${s.level}, not the saved ${nextLevel}`);

    step = "50 balls";
    await page.close();
    page = await open(browser, url + "index.html?arena=50");
    await waitFor(page, "the arena in play", (x) => x.ui === "Play" && x.frames > 30, 30);
    await sleep(1000);
    const first = await status(page);
    await sleep(3000);
    const last = await status(page);
    figures.arena50 = {
      fps: +((last.frames - first.frames) / 3).toFixed(1),
      gameSecondsPerSecond: +((last.time - first.time) / 3).toFixed(2),
      frameMs: +last.frameMs.toFixed(2),
      ballsDrawn: last.balls,
    };

    step = "phones";
    figures.phones = await playOnPhones({ browser, url, assetsDir, userAgent, status, waitFor, ask, check });

    step = "installable and offline";
    const install = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const icons = await Promise.all(manifest.icons.map(async (i) => (await fetch(i.src)).ok));
      await navigator.serviceWorker.ready;
      const cache = await caches.open("orrery");
      const cached = await Promise.all(["orrery.wasm", "orrery.data", "orrery.js"].map(async (f) => !!(await cache.match(f))));
      return { display: manifest.display, orientation: manifest.orientation, icons, cached };
    });
    check(install.display === "standalone" && install.orientation === "portrait", "manifest: " + JSON.stringify(install));
    check(install.icons.every(Boolean), "an icon of the manifest does not load");
    check(install.cached.every(Boolean), "the service worker has not cached the build: " + install.cached);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    s = await waitFor(page, "the game offline", (x) => x.frames > 0 && x.level >= 0, 30);
    check(s.level === nextLevel, `offline the level is ${s.level}, not the saved ${nextLevel}`);
    await page.setOfflineMode(false);
    const errors = log.filter((l) => /page error|saves: .*failed/.test(l));
    check(errors.length === 0, "errors on the page: " + errors.join(" | "));
  } finally {
    await browser.close().catch(() => {});
    server.kill();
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
    console.error("last console lines:\n  " + log.slice(-15).join("\n  "));
    process.exit(1);
  });
