// A player's first minutes in one browser engine (chromium, firefox or webkit): the page loads and
// draws the menu, a tap on Play starts level 1, the level's solution played by drags wins it, the next
// level is saved and a reload resumes it, another game URL in the same tab (the back/forward cache
// keeps the first page) opens with the saved level, and going back gives a game that plays. Exits 77
// (skipped) only when the engine's browser is not installed.
//
//   node smoke-test.mjs BUILD_DIR ASSETS_DIR ENGINE
import { check, launch, missingFor, serve } from "./browsers.mjs";
import { playFromMenu, status, tapButton, waitFor, winLevel, savesStored } from "./game.mjs";

const [buildDir, assetsDir, engine] = process.argv.slice(2);
const figures = { engine };
let tab = null;
let step = "starting";

const missing = missingFor(engine);
if (missing.length > 0) {
  console.log(`web smoke test (${engine}): skipped: ${missing.join(", ")} not installed (tools/web/setup.sh installs it)`);
  process.exit(77);
}

async function run() {
  const started = Date.now();
  const server = await serve(buildDir);
  const browser = await launch(engine);
  try {
    figures.launchMs = Date.now() - started;
    step = "first frame";
    tab = await browser.newTab();
    await tab.goto(server.url + "index.html");
    await waitFor(tab, "the menu drawn", (x) => x.frames > 0 && x.startButton, 30);
    figures.firstFrameMs = Math.round(await tab.evaluate(() => Module.orreryFirstFrameMs));

    step = "tap on Play";
    await playFromMenu(tab);

    step = "drag and win";
    const won = await winLevel(tab, assetsDir);
    figures.levelWonGameSeconds = +won.seconds.toFixed(2);
    const first = won.status.level;
    let s = await tapButton(tab, "continueButton", "MainMenu");
    s = await waitFor(tab, "the next level", (x) => x.level !== first, 5);
    const saved = s.level;
    await savesStored(tab);

    step = "reload";
    await tab.reload();
    s = await waitFor(tab, "the game after a reload", (x) => x.frames > 0 && x.startButton, 30);
    check(s.level === saved, `after a reload the level is ${s.level}, not the saved ${saved}`);

    step = "another game URL";
    await tab.evaluate(() => {
      window.orreryTestPage = "first";
      addEventListener("pageshow", (e) => (window.orreryTestRestored = e.persisted));
    });
    await tab.goto(server.url + "index.html?another=1");
    s = await waitFor(tab, "the game at another URL", (x) => x.frames > 0 && x.startButton, 30);
    check(s.level === saved, `at another URL the level is ${s.level}, not the saved ${saved}`);

    step = "back";
    await tab.back();
    s = await waitFor(tab, "the game after going back", (x) => x.frames > 0 && x.startButton, 30);
    figures.restoredFromCache = await tab.evaluate(() => window.orreryTestPage === "first" && !!window.orreryTestRestored);
    check(s.level === saved, `after going back the level is ${s.level}, not the saved ${saved}`);
    const before = s.frames;
    s = await waitFor(tab, "frames after going back", (x) => x.frames > before + 10, 10);
    await playFromMenu(tab);
    figures.seconds = +((Date.now() - started) / 1000).toFixed(1);
  } finally {
    await browser.close();
    server.stop();
  }
}

run().then(
  () => {
    console.log("web: " + JSON.stringify(figures));
    console.log(`web smoke test (${engine}): passed`);
  },
  (e) => {
    console.error(`web smoke test (${engine}) failed at "${step}": ${e.message}`);
    if (process.env.ORRERY_WEB_DEBUG) console.error(e.stack);
    if (tab && tab.lines.length) console.error("last console lines:\n  " + tab.lines.slice(-15).join("\n  "));
    process.exit(1);
  });
