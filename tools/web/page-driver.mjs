// Drives the web build's site in headless Chromium (WebGL 2 through SwiftShader) with puppeteer-core,
// for the site and frame-rate tests: serves a site folder with serve.py, opens the game as a phone
// (its size in CSS pixels, its pixel ratio, touch) and reads and touches it through the page's hooks
// (apps/orrery-web/WebHooks.cpp). Screen points of the hooks are drawable pixels, (0, 0) at the bottom
// left.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";

const require = createRequire(process.env.ORRERY_WEB_TOOLS + "/");
export const puppeteer = require("puppeteer-core");
export const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function check(ok, message) {
  if (!ok) throw new Error(message);
}

/// serve.py on a free port: { url, server }.
export async function serve(siteDir) {
  const server = spawn("python3", [new URL("./serve.py", import.meta.url).pathname, siteDir, "--port", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(String(d).trim()));
    server.once("exit", (code) => reject(new Error("the static server exited with " + code)));
  });
  return { server, url };
}

export async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
}

/// A new page emulating a phone of `device` ({ width, height, scale } in CSS pixels), its console
/// lines pushed into `log`; not yet navigated.
export async function phonePage(browser, device, log) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: device.width, height: device.height, deviceScaleFactor: device.scale, isMobile: true,
      hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36",
  });
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  return page;
}

export async function status(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return { error: "not loaded" };
    return JSON.parse(UTF8ToString(Module._OrreryWebStatus()));
  });
}

export async function ask(page, fn, ...args) {
  return page.evaluate((name, list) => {
    const types = list.map((a) => (typeof a === "number" ? "number" : "string"));
    return JSON.parse(Module.ccall(name, "string", types, list));
  }, fn, args);
}

export async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await status(page);
    if (!last.error && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(last)})`);
}

/// Taps the button a status names (startButton, continueButton) once it has stopped sliding, until
/// the UI is in `ui`.
export async function tapButton(page, device, button, ui) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    let s = await waitFor(page, `the ${button}`, (x) => x[button], 10);
    for (let i = 0; i < 20; ++i) {
      await sleep(150);
      const next = await status(page);
      if (next[button] && next[button][0] === s[button][0] && next[button][1] === s[button][1]) break;
      s = next;
    }
    const [x, y] = s[button];
    await page.touchscreen.tap((x * device.width) / s.width, ((s.height - 1 - y) * device.height) / s.height);
    try {
      return await waitFor(page, `the UI in ${ui} after a tap on the ${button}`, (x) => x.ui === ui, 3);
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
}

/// Ends a test once `running` settles: prints its figures ("web NAME: {...}"), then "passed",
/// "skipped: why" (exit 77, CTest's skip) or the step that failed, why, and the page's last console
/// lines (exit 1). `state()` gives { figures, step, log, skipped } as they are then.
export function finish(name, running, state) {
  running.then(
    () => {
      const { figures, skipped } = state();
      console.log(`web ${name}: ${JSON.stringify(figures)}`);
      if (skipped) {
        console.log(`web ${name} test: skipped: ${skipped}`);
        process.exit(77);
      }
      console.log(`web ${name} test: passed`);
    },
    (e) => {
      const { figures, step, log } = state();
      console.log(`web ${name}: ${JSON.stringify(figures)}`);
      console.error(`web ${name} test failed at "${step}": ${e.message}`);
      console.error("last console lines:\n  " + log.slice(-10).join("\n  "));
      process.exit(1);
    });
}
