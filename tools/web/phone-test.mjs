// Level 1 played by touch on today's tall phone held both ways, in headless Chromium: 390 × 844 and
// 844 × 390 CSS pixels at three device pixels per CSS pixel, each in a browser context of its own (no
// saves, so level 1). On the menu, in play and on the win panel every button the game shows lies inside
// the window, and the ones a player needs there are among them.
//
//   node phone-test.mjs BUILD_DIR ASSETS_DIR [--only CASE...]
import { check, runCases, sleep } from "./browsers.mjs";
import { ask, playFromMenu, status, waitFor, winLevel } from "./game.mjs";

const [buildDir, assetsDir] = process.argv.slice(2);

// Every shown button (WebHooks.cpp's OrreryWebButtons) inside the window, the `needed` ones among
// them, once the panels have settled.
async function buttonsInside(tab, screen, needed) {
  await sleep(800);
  const s = await status(tab);
  const { buttons } = await ask(tab, "OrreryWebButtons");
  for (const b of buttons) {
    const [x, y, w, h] = b.rect;
    check(x >= -0.5 && y >= -0.5 && x + w <= s.width + 0.5 && y + h <= s.height + 0.5,
      `${screen}: ${b.name} at [${b.rect.map(Math.round)}] leaves the ${s.width}x${s.height} window`);
  }
  for (const name of needed) check(buttons.some((b) => b.name === name), `${screen}: no ${name} shown`);
}

async function playLevel1(state, viewport) {
  const tab = await state.context.newTab(viewport);
  state.tabs.push(tab);
  await tab.goto(state.url);
  await waitFor(tab, "the menu drawn", (x) => x.frames > 0 && x.startButton && x.level === 0, 30);
  await buttonsInside(tab, "the menu", ["ButtonStart", "ButtonMenuLevels", "ButtonMenuSettings"]);
  await playFromMenu(tab);
  await buttonsInside(tab, "in play", ["ButtonPause"]);
  await winLevel(tab, assetsDir);
  await buttonsInside(tab, "the win panel", ["ButtonContinue"]);
}

runCases("phones", buildDir, {
  "390 x 844 at 3": (state) => playLevel1(state, { width: 390, height: 844, deviceScaleFactor: 3 }),
  "844 x 390 at 3": (state) => playLevel1(state, { width: 844, height: 390, deviceScaleFactor: 3 }),
});
