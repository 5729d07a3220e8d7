// Level 1 played by touch on today's tall phone held both ways: 390 × 844 and 844 × 390 CSS pixels at
// three device pixels per CSS pixel, each in a browser context of its own (no saves, so level 1). On
// the menu, in play and on the win panel every button the game shows lies inside the window, and the
// ones a player needs there are among them. The browser test calls it with its page helpers.
import { readFileSync } from "node:fs";
import { join } from "node:path";

const phones = [
  { name: "390x844@3", width: 390, height: 844 },
  { name: "844x390@3", width: 844, height: 390 },
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// `helpers`: { browser, url, assetsDir, userAgent, status(page), waitFor(page, what, test, seconds),
/// ask(page, fn, ...args), check(ok, message) }. Returns, per phone, the buttons checked on each screen
/// and the seconds it took.
export async function playOnPhones(helpers) {
  const figures = {};
  for (const phone of phones) {
    const started = Date.now();
    figures[phone.name] = await playOn(phone, helpers);
    figures[phone.name].seconds = Math.round((Date.now() - started) / 100) / 10;
  }
  return figures;
}

async function playOn(phone, { browser, url, assetsDir, userAgent, status, waitFor, ask, check }) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({
      viewport: { width: phone.width, height: phone.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      userAgent,
    });
    await page.goto(url + "index.html", { waitUntil: "load" });
    const where = (what) => `${phone.name}, ${what}`;
    // Drawable pixels (bottom-left origin) to page points.
    const toPage = (s, [x, y]) => ({
      x: (x * phone.width) / s.width,
      y: ((s.height - 1 - y) * phone.height) / s.height,
    });
    const touch = async (from, to, seconds) => {
      const s = await status(page);
      const a = toPage(s, from), b = toPage(s, to);
      await page.touchscreen.touchStart(a.x, a.y);
      const steps = Math.max(1, Math.round(seconds * 30));
      for (let i = 1; i <= steps; ++i) {
        await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
        await sleep((seconds * 1000) / steps);
      }
      await page.touchscreen.touchEnd();
    };
    // Every shown button inside the window, the named ones among them; once the panels have settled.
    const buttonsInside = async (screen, needed) => {
      await sleep(800);
      const s = await status(page);
      const { buttons } = await ask(page, "OrreryWebButtons");
      for (const b of buttons) {
        const [x, y, w, h] = b.rect;
        check(x >= -0.5 && y >= -0.5 && x + w <= s.width + 0.5 && y + h <= s.height + 0.5,
          `${where(screen)}: ${b.name} at [${b.rect.map(Math.round)}] leaves the ${s.width}x${s.height} window`);
      }
      for (const name of needed)
        check(buttons.some((b) => b.name === name), `${where(screen)}: no ${name} shown`);
      return buttons.map((b) => b.name);
    };
    const centre = async (name) => {
      const { buttons } = await ask(page, "OrreryWebButtons");
      const b = buttons.find((x) => x.name === name);
      check(b, `${phone.name}: no ${name} to tap`);
      return [b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2];
    };

    await waitFor(page, where("the menu"), (x) => x.frames > 0 && x.startButton && x.level === 0, 30);
    const shown = { menu: await buttonsInside("the menu", ["ButtonStart", "ButtonMenuLevels", "ButtonMenuSettings"]) };
    const start = await centre("ButtonStart");
    await touch(start, start, 0);
    let s = await waitFor(page, where("play after a tap on Play"), (x) => x.ui === "Play" && x.playing, 10);
    shown.play = await buttonsInside("in play", ["ButtonPause"]);

    const solution = JSON.parse(readFileSync(join(assetsDir, "levels", "level1.solution.json"), "utf8"));
    const t0 = s.time;
    for (const e of solution.events) {
      await waitFor(page, where("the solution's time"), (x) => x.time - t0 >= e.t, 30);
      const from = (await ask(page, "OrreryWebScreenOf", e.drag)).screen;
      const to = (await ask(page, "OrreryWebFloorScreen", e.to[0], e.to[1])).screen;
      await touch(from, to, e.seconds);
    }
    await waitFor(page, where("level 1 won"), (x) => x.ui === "Win", solution.timeLimit * 3 + 10);
    shown.win = await buttonsInside("the win panel", ["ButtonContinue"]);
    return shown;
  } finally {
    await context.close().catch(() => {});
  }
}
