// Playing the web build through its page hooks (apps/orrery-web/WebHooks.cpp), in any tab of
// browsers.mjs: where play stands, screen points of the game's objects, taps on its buttons, and a
// level won by touch from its solution file. The game's screen points are drawable pixels with (0, 0)
// at the bottom left; the tab takes CSS pixels of the page.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { check, sleep } from "./browsers.mjs";

/// The game's status (WebHooks.cpp) with the canvas's place on the page, or { error }.
export async function status(tab) {
  return tab.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._OrreryWebStatus) return { error: "not loaded" };
    const s = JSON.parse(UTF8ToString(Module._OrreryWebStatus()));
    const r = Module.canvas.getBoundingClientRect();
    s.canvas = { left: r.left, top: r.top, width: r.width, height: r.height };
    return s;
  });
}

/// Calls the hook `fn` with `args` (numbers and strings) and parses its answer.
export async function ask(tab, fn, ...args) {
  return tab.evaluate((name, list) => {
    const types = list.map((a) => (typeof a === "number" ? "number" : "string"));
    return JSON.parse(Module.ccall(name, "string", types, list));
  }, fn, args);
}

/// Opens the game in a new tab of a test case's context (runCases in browsers.mjs) and waits for its
/// menu. Options: address (the page's URL, the case's by default), prepare (a function run in the
/// page before its own scripts, on every load).
export async function openGame(state, { address, prepare } = {}) {
  const tab = await state.context.newTab();
  state.tabs.push(tab);
  if (prepare) await tab.page.evaluateOnNewDocument(prepare);
  await tab.goto(address || state.url);
  await waitFor(tab, "the menu drawn", (x) => x.frames > 0 && x.startButton, 30);
  return tab;
}

/// Polls the status until `test` holds; throws with the last status after `seconds`.
export async function waitFor(tab, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try {
      last = await status(tab);
    } catch (e) {
      last = { error: e.message };  // a page on its way in or out
    }
    if (!last.error && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(last)})`);
}

/// A drawable point of status `s` in CSS pixels of the page.
export function toPage(s, [x, y]) {
  const c = s.canvas;
  return { x: c.left + (x * c.width) / s.width, y: c.top + ((s.height - 1 - y) * c.height) / s.height };
}

export async function tap(tab, s, point) {
  const p = toPage(s, point);
  await tab.tap(p.x, p.y);
}

export async function drag(tab, s, from, to, seconds) {
  await tab.drag(toPage(s, from), toPage(s, to), seconds);
}

/// Taps a button named in the status (startButton, continueButton, resumeButton) until the status
/// passes `arrived` (a UI state's name, or a test). Panels slide in, so the button is tapped once it
/// has stopped moving, and again if the first tap fell short.
export async function tapButton(tab, button, arrived, seconds = 10) {
  const test = typeof arrived === "string" ? (x) => x.ui === arrived : arrived;
  const name = typeof arrived === "string" ? `the UI in ${arrived}` : "the button's effect";
  for (let attempt = 0; attempt < 3; ++attempt) {
    let s = await waitFor(tab, `the ${button}`, (x) => x[button], seconds);
    for (let i = 0; i < 20; ++i) {
      await sleep(150);
      const next = await status(tab);
      if (next[button] && next[button][0] === s[button][0] && next[button][1] === s[button][1]) break;
      s = next;
    }
    await tap(tab, s, s[button]);
    try {
      return await waitFor(tab, `${name} after a tap on the ${button}`, test, 3);
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
}

/// From the menu into play as a player gets there: Play, then a tap on the level's intro card (which a
/// won level may skip). Returns the status in play.
export async function playFromMenu(tab) {
  const playing = (x) => x.ui === "Play" && x.playing;
  await tapButton(tab, "startButton", (x) => x.intro || playing(x));
  if (playing(await status(tab))) return status(tab);
  await tapButton(tab, "startButton", playing);
  return status(tab);
}

/// Plays the level in play to a win with its solution's drags, by touch, and waits for the win panel.
/// Returns the status at the win and the game seconds it took.
export async function winLevel(tab, assetsDir) {
  let s = await waitFor(tab, "a level in play", (x) => x.ui === "Play" && x.playing, 10);
  const key = s.levelName.toLowerCase().replace(/[^a-z0-9]/g, "");
  const solution = JSON.parse(readFileSync(join(assetsDir, "levels", key + ".solution.json"), "utf8"));
  const t0 = s.time;
  for (const e of solution.events) {
    check(e.drag, `${key}.solution.json: the browser tests play drags only`);
    await waitFor(tab, "the solution's time", (x) => x.time - t0 >= e.t, 30);
    const before = await ask(tab, "OrreryWebPositionOf", e.drag);
    const from = (await ask(tab, "OrreryWebScreenOf", e.drag)).screen;
    const to = (await ask(tab, "OrreryWebFloorScreen", e.to[0], e.to[1])).screen;
    check(from && to, `${e.drag}: no screen point`);
    await drag(tab, await status(tab), from, to, e.seconds);
    const after = await ask(tab, "OrreryWebPositionOf", e.drag);
    const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    check(moved > 0.5, `the drag did not move ${e.drag} (moved ${moved.toFixed(2)})`);
  }
  s = await waitFor(tab, "the level won", (x) => x.ui === "Win", solution.timeLimit * 3 + 10);
  return { status: s, seconds: s.time - t0 };
}

/// Waits until every save the game made is in the browser's storage.
export async function savesStored(tab, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const idle = await tab.evaluate(() => {
      const saves = window.Module && Module.orrerySaves;
      return !!saves && !saves.busy && !saves.again && (saves.pending ? !saves.pending() : true);
    });
    if (idle) return;
    check(Date.now() < end, `the saves are not stored within ${seconds} s`);
    await sleep(50);
  }
}
