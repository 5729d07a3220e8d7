// Progress and the browser's storage, in headless Chromium as a phone's browser, each case in a browser
// context of its own: the game open in two tabs (with and without Web Locks), a browser without
// IndexedDB, storage that refuses to open, and storage that is full. Wherever progress cannot be kept the game still plays and shows its
// "Progress can't be saved" notice; storage that works again takes the next save; and progress already
// stored is never replaced by another tab's older copy.
//
//   node storage-test.mjs BUILD_DIR ASSETS_DIR [--only CASE...]
import { check, runCases } from "./browsers.mjs";
import { playFromMenu, openGame, savesStored, status, tapButton, waitFor, winLevel } from "./game.mjs";

const [buildDir, assetsDir] = process.argv.slice(2);

// Plays level 1 to its win panel.
async function winFirstLevel(tab) {
  await playFromMenu(tab);
  return (await winLevel(tab, assetsDir)).status;
}

// After a reload, the game stands where it was saved: level 2 next, two levels unlocked.
async function reloadedAtLevel2(tab) {
  await tab.reload();
  const s = await waitFor(tab, "the game after a reload", (x) => x.frames > 0 && x.startButton, 30);
  check(s.level === 1 && s.unlocked === 2,
    `after a reload the game is at level ${s.level + 1} with ${s.unlocked} unlocked, not at level 2 with 2`);
}

const cases = {
  async "two tabs"(state) {
    const first = await openGame(state);
    const second = await openGame(state);
    let s = await status(second);
    check(s.savingOff && s.saveNotice, "the second tab neither saves nor tells: " + JSON.stringify(s));
    check(!(await status(first)).saveNotice, "the first tab shows the notice");

    await first.page.bringToFront();
    await winFirstLevel(first);
    await tapButton(first, "continueButton", "MainMenu");
    await savesStored(first);
    // The second tab, which read the saves before that win, wins level 1 as well: it must not store
    // its older copy of the saves (level 1 to play) over the first tab's.
    await second.page.bringToFront();
    await winFirstLevel(second);
    s = await status(second);
    check(s.savingOff && s.saveNotice, "the second tab saves after a win");

    await first.close();
    s = await waitFor(second, "the second tab saving once the first is gone", (x) => !x.savingOff && !x.saveNotice, 10);
    check(s.unlocked === 2, `the second tab took over with ${s.unlocked} levels unlocked, not the first tab's 2`);
    await savesStored(second);
    await reloadedAtLevel2(second);
  },

  async "two tabs without Web Locks"(state) {
    // Both tabs save. The second one read the saves before the first one's win, and then saves its
    // level again (a restart from the pause panel): its older copy must not replace the first one's.
    const noLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
    const first = await openGame(state, { prepare: noLocks });
    const second = await openGame(state, { prepare: noLocks });
    await first.page.bringToFront();
    await winFirstLevel(first);
    await tapButton(first, "continueButton", "MainMenu");
    await savesStored(first);
    await second.page.bringToFront();
    await playFromMenu(second);
    await tapButton(second, "pauseButton", (x) => x.overlay === "Pause");
    await tapButton(second, "restartButton", (x) => x.overlay === "None" && x.ui === "Play");
    await savesStored(second);
    await second.close();
    await reloadedAtLevel2(first);
  },

  async "no storage"(state) {
    const tab = await openGame(state, { prepare: () => Object.defineProperty(window, "indexedDB", { get: () => undefined }) });
    const s = await status(tab);
    check(s.savingOff && s.saveNotice, "without IndexedDB the game does not say it cannot save: " + JSON.stringify(s));
    await playFromMenu(tab);
    await waitFor(tab, "play", (x) => x.time > 0.5, 5);
  },

  async "refused storage"(state) {
    // IndexedDB refuses to open until the test lets it (sessionStorage outlives the reload)
    const tab = await openGame(state, { prepare: () => {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        if (!sessionStorage.getItem("orrery-test-allow")) throw new DOMException("refused by the test", "InvalidStateError");
        return open.apply(this, args);
      };
    } });
    let s = await status(tab);
    check(!s.savingOff && s.saveNotice, "storage that refuses to open shows no notice: " + JSON.stringify(s));
    await winFirstLevel(tab);
    check((await status(tab)).saveNotice, "the notice went while storage still refuses");
    await tab.evaluate(() => sessionStorage.setItem("orrery-test-allow", "1"));
    await tapButton(tab, "continueButton", "MainMenu");
    s = await waitFor(tab, "the notice gone once storage opens", (x) => !x.saveNotice, 10);
    await savesStored(tab);
    await reloadedAtLevel2(tab);
  },

  async "full storage"(state) {
    const origin = new URL(state.url).origin;
    const tab = await state.context.newTab();
    state.tabs.push(tab);
    await tab.cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
    await tab.goto(state.url);
    await waitFor(tab, "the notice while storage is full", (x) => x.frames > 0 && x.startButton && x.saveNotice, 30);
    await winFirstLevel(tab);
    check((await status(tab)).saveNotice, "the notice went while storage is still full");
    await tab.cdp.send("Storage.overrideQuotaForOrigin", { origin });
    await tapButton(tab, "continueButton", "MainMenu");
    await waitFor(tab, "the notice gone once storage has room", (x) => !x.saveNotice, 10);
    await savesStored(tab);
    await reloadedAtLevel2(tab);
  },
};

await runCases("storage test", buildDir, cases);
