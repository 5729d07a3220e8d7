// Shared levels in headless Chromium as a phone's browser, each case in a fresh profile: a link to a
// level ("index.html#level=CODE", the code made by the native runner) opens the game on that level once
// it is proven, and a player wins it by touch while their own progress stays as it was; a damaged link
// starts the game's own levels with the share panel saying why; and the share panel hands out a link
// that is the native runner's code, byte for byte.
//
//   node share-test.mjs BUILD_DIR ASSETS_DIR NATIVE_ORRERY_SIM [--only CASE...]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { check, runCases, sleep } from "./browsers.mjs";
import * as game from "./game.mjs";
import { ask, openGame, status, tap, tapButton, waitFor, winLevel } from "./game.mjs";

const [buildDir, assetsDir, nativeSim] = process.argv.slice(2);
check(nativeSim, "usage: node share-test.mjs BUILD_DIR ASSETS_DIR NATIVE_ORRERY_SIM");

/// The share code of a shipped level, as the native runner makes it (proven there first).
function codeOf(level) {
  return execFileSync(nativeSim, ["--assets", assetsDir, "--export-code", join(assetsDir, "levels", level + ".json")],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
}

/// From the menu into play (through the level's intro card where the game has one).
async function playFromMenu(tab) {
  if (game.playFromMenu) return game.playFromMenu(tab);
  return tapButton(tab, "startButton", (x) => x.ui === "Play" && x.playing);
}

/// Taps the UI object `name` once it is shown and has stopped sliding in.
async function tapUi(tab, name, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    const at = await ask(tab, "OrreryWebUiCentre", name).catch((e) => ({ error: e.message }));
    if (at.screen && last && at.screen[0] === last[0] && at.screen[1] === last[1]) {
      await tap(tab, await status(tab), at.screen);
      return;
    }
    last = at.screen || null;
    check(Date.now() < end, `${name} is not shown within ${seconds} s: ${JSON.stringify(at)}`);
    await sleep(150);
  }
}

const cases = {
  async "a shared link opens its level, won by touch"(state) {
    const code = codeOf("level2");
    const tab = await openGame(state, { address: state.url + "#level=" + code });
    let s = await status(tab);
    check(s.shared === "Level 2" && s.levelName === "Level 2",
      `the link did not open its level: shared "${s.shared}", level "${s.levelName}"`);
    check(!s.sharePanel, "the share panel opened over a proven level");
    await playFromMenu(tab);
    s = (await winLevel(tab, assetsDir)).status;
    check(s.ui === "Win", "the shared level was not won");

    // The player's own game, in the same profile: its progress is as it was, untouched by that win.
    const own = await openGame(state);
    s = await status(own);
    check(s.shared === "" && s.level === 0 && s.unlocked <= 1,
      `the shared level's win reached the player's progress: level ${s.level + 1}, ${s.unlocked} unlocked`);
  },

  async "a damaged link starts the game's own levels, saying why"(state) {
    const code = codeOf("level2");
    const at = Math.floor(code.length / 2);
    const damaged = code.slice(0, at) + (code[at] === "A" ? "B" : "A") + code.slice(at + 1);
    const tab = await openGame(state, { address: state.url + "#level=" + damaged });
    const s = await waitFor(tab, "the share panel", (x) => x.sharePanel, 10);
    check(s.shared === "" && s.levelName === "Level 1", `a damaged code was played: "${s.shared}"`);
    check(s.shareSays === "share_refused_damaged", `the share panel says "${s.shareSays}"`);
    const hash = await tab.evaluate(() => location.hash);
    check(hash === "", `the refused code stays in the address: ${hash.slice(0, 40)}`);
  },

  async "the share panel hands out a link with the level's code"(state) {
    const tab = await openGame(state);
    // A page writes the clipboard only with the permission, and while it has the focus.
    await tab.page.browserContext().overridePermissions(new URL(state.url).origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await tab.page.bringToFront();
    await tapUi(tab, "ButtonMenuSettings");
    await tapUi(tab, "ButtonShare");
    await tapUi(tab, "ButtonShareLevel");
    const s = await waitFor(tab, "the level shared", (x) => x.shareSays !== "", 10);
    check(s.shareSays === "share_link_copied" || s.shareSays === "share_shared", `the share panel says "${s.shareSays}"`);
    const expected = state.url + "#level=" + codeOf("level1");
    const link = await tab.evaluate(() => Module.orreryShared);
    check(link === expected, `the link is not the native code's:\n  ${link}\n  ${expected}`);
    if (s.shareSays === "share_link_copied") {
      const copied = await tab.evaluate(() => navigator.clipboard.readText());
      check(copied === expected, "the clipboard does not hold the link");
    }
  },
};

await runCases("share-test", buildDir, cases);
