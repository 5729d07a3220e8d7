// A page the player leaves, in headless Chromium as a phone's browser, each case in a browser context
// of its own: hidden (another tab in front), frozen by the browser, and kept in the back/forward cache.
// Each time the game comes back paused, on its pause panel, and plays on only from Resume; a frozen or
// cached page lets go of the saves, so a page opened meanwhile saves, and on its return the first one
// reads that page's progress in rather than keeping its own older copy.
//
//   node lifecycle-test.mjs BUILD_DIR ASSETS_DIR [--only CASE...]
import { check, runCases, sleep } from "./browsers.mjs";
import { playFromMenu, openGame, savesStored, status, tapButton, waitFor, winLevel } from "./game.mjs";

const [buildDir, assetsDir] = process.argv.slice(2);

async function play(tab) {
  await playFromMenu(tab);
  await waitFor(tab, "play under way", (x) => x.time > 0.3, 5);
}

// The game clock stands on the pause panel, and runs again after a tap on Resume.
async function pausedUntilResume(tab, what) {
  const a = await waitFor(tab, `${what}: the pause panel`, (x) => x.overlay === "Pause" && x.resumeButton, 5);
  await sleep(500);
  const b = await status(tab);
  check(b.time === a.time, `${what}: the game clock runs behind the pause panel (${a.time} → ${b.time})`);
  await tapButton(tab, "resumeButton", (x) => x.overlay === "None" && !x.paused);
  await waitFor(tab, `${what}: play after Resume`, (x) => x.time > b.time, 5);
}

const cases = {
  async "hidden page"(state) {
    const tab = await openGame(state);
    await play(tab);
    const other = await state.context.newTab();
    await other.page.bringToFront();
    check((await tab.evaluate(() => document.visibilityState)) === "hidden", "the game's tab is not hidden");
    await sleep(500);
    await tab.page.bringToFront();
    await pausedUntilResume(tab, "back from another tab");
  },

  async "frozen page"(state) {
    const tab = await openGame(state);
    await play(tab);
    await tab.cdp.send("Page.setWebLifecycleState", { state: "frozen" });
    const other = await openGame(state);
    const s = await status(other);
    check(!s.savingOff && !s.saveNotice, "a tab opened while the first one is frozen does not save");
    await other.close();
    await tab.page.bringToFront();
    await tab.cdp.send("Page.setWebLifecycleState", { state: "active" });
    await pausedUntilResume(tab, "back from frozen");
    await waitFor(tab, "saving on again", (x) => !x.savingOff && !x.saveNotice, 5);
  },

  async "back/forward cache"(state) {
    const tab = await openGame(state);
    await play(tab);
    await tab.evaluate(() => {
      window.orreryTestPage = "first";
      addEventListener("pageshow", (e) => (window.orreryTestRestored = e.persisted));
    });
    await tab.goto(state.url + "?another=1");
    let s = await waitFor(tab, "the game at another URL", (x) => x.frames > 0 && x.startButton, 30);
    check(!s.savingOff && !s.saveNotice, "the page at another URL does not save: the cached page kept the saves");
    await playFromMenu(tab);
    const won = await winLevel(tab, assetsDir);
    await tapButton(tab, "continueButton", "MainMenu");
    await savesStored(tab);
    await tab.back();
    await waitFor(tab, "the first page back", (x) => x.frames > 0, 30);
    const restored = await tab.evaluate(() => window.orreryTestPage === "first" && !!window.orreryTestRestored);
    check(restored, "the first page did not come back from the back/forward cache");
    await pausedUntilResume(tab, "back from the cache");
    s = await waitFor(tab, "the other page's progress read in", (x) => !x.savingOff && x.unlocked === won.status.unlocked, 5);
    check(!s.saveNotice, "the notice shows after the back/forward cache");
    await savesStored(tab);
    await tab.reload();
    s = await waitFor(tab, "the game after a reload", (x) => x.frames > 0 && x.startButton, 30);
    check(s.unlocked === won.status.unlocked, `after a reload ${s.unlocked} levels are unlocked, not ${won.status.unlocked}`);
  },
};

await runCases("lifecycle test", buildDir, cases);
