// The browsers of the web build's tests and one way to drive each: Chromium (headless, WebGL 2 through
// SwiftShader) and Firefox ESR through puppeteer-core, WebKitGTK's MiniBrowser through its
// WebKitWebDriver and selenium-webdriver. Firefox and WebKit draw WebGL only on a display, so they get
// an Xvfb server of their own. Every browser hands out tabs with the same few operations, in CSS
// pixels of the page:
//
//   tab.evaluate(fn, ...args)   runs fn (self-contained; it may return a promise) in the page
//   tab.tap(x, y), tab.drag(from, to, seconds)    a finger (Chromium, Firefox) or the mouse (WebKit)
//   tab.goto(url), tab.reload(), tab.back(), tab.close()
//   tab.lines                   the page's console lines, where the browser reports them
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const require = createRequire((process.env.ORRERY_WEB_TOOLS || new URL("../../build/web-tools", import.meta.url).pathname) + "/");

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function check(ok, message) {
  if (!ok) throw new Error(message);
}

/// Where each engine's browser is (Debian's packages; tools/web/setup.sh installs them).
export const executables = {
  chromium: process.env.CHROMIUM || "/usr/bin/chromium",
  firefox: process.env.FIREFOX || "/usr/bin/firefox-esr",
  webkit: process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
  webkitDriver: process.env.WEBKIT_WEBDRIVER || "/usr/bin/WebKitWebDriver",
  xvfb: "/usr/bin/Xvfb",
};

/// What `engine` needs that is not installed, or an empty list.
export function missingFor(engine) {
  const needs = { chromium: ["chromium"], firefox: ["firefox", "xvfb"], webkit: ["webkit", "webkitDriver", "xvfb"] };
  return needs[engine].map((k) => executables[k]).filter((path) => !existsSync(path));
}

/// The phone every test plays on unless it asks for another: 540 × 960 CSS pixels at 1, with touch.
export const phone = { width: 540, height: 960, deviceScaleFactor: 1 };
const phoneAgent =
  "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36";
// A phone's rule for sound: an audio context runs only once the page has had a tap.
const chromiumArgs = ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--autoplay-policy=document-user-activation-required"];

/// Serves `folder` (tools/web/serve.py) on a free port: { url (ending in "/"), stop() }.
export async function serve(folder) {
  const server = spawn("python3", [new URL("./serve.py", import.meta.url).pathname, folder, "--port", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(String(d).trim()));
    server.once("exit", (code) => reject(new Error("the static server exited with " + code)));
  });
  return { url, stop: () => server.kill() };
}

/// An X display of our own (Xvfb picks a free number): { display (":N"), stop() }.
export async function startDisplay() {
  const xvfb = spawn(executables.xvfb, ["-displayfd", "1", "-screen", "0", "1280x1280x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "pipe", "ignore"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdout.on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(":" + text.trim());
    });
    xvfb.once("exit", (code) => reject(new Error("Xvfb exited with " + code)));
  });
  return { display, stop: () => xvfb.kill() };
}

async function freePort() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Goes back one page and returns once the tab shows another document. A page restored from the
// back/forward cache fires no load event, so nothing waits for one.
async function historyBack(tab) {
  const before = await tab.evaluate(() => location.href);
  await tab.evaluate(() => setTimeout(() => history.back(), 0));
  for (let i = 0; i < 200; ++i) {
    await sleep(50);
    const now = await tab.evaluate(() => location.href).catch(() => before);
    if (now !== before) return;
  }
  throw new Error(`going back from ${before}: the page did not change`);
}

// ---- puppeteer-core: Chromium and Firefox ----------------------------------------------------------

class PuppeteerTab {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("page error: " + e.message));
  }
  // In Chromium through the DevTools protocol, as no user gesture: puppeteer's own evaluate counts as
  // one, and the page would take it for the tap that lets sound start.
  async evaluate(fn, ...args) {
    if (!this.cdp) return this.page.evaluate(fn, ...args);
    const expression = `(${fn}).apply(null, ${JSON.stringify(args)})`;
    const r = await this.cdp.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails)
      throw new Error((r.exceptionDetails.exception && r.exceptionDetails.exception.description) || r.exceptionDetails.text);
    return r.result.value;
  }
  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }
  async drag(from, to, seconds) {
    const t = this.page.touchscreen;
    await t.touchStart(from.x, from.y);
    const steps = Math.max(2, Math.round(seconds * 30));
    for (let i = 1; i <= steps; ++i) {
      await t.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      await sleep((seconds * 1000) / steps);
    }
    await t.touchEnd();
  }
  goto(url) {
    return this.page.goto(url, { waitUntil: "load" });
  }
  reload() {
    return this.page.reload({ waitUntil: "load" });
  }
  back() {
    return historyBack(this);
  }
  close() {
    return this.page.close();
  }
}

async function launchPuppeteer(engine, options) {
  const puppeteer = require("puppeteer-core");
  const profile = options.profile || mkdtempSync(join(tmpdir(), `orrery-${engine}-`));
  let display = null;
  let browser;
  if (engine === "chromium") {
    browser = await puppeteer.launch({ executablePath: executables.chromium, headless: true, userDataDir: profile,
      args: [...chromiumArgs, ...(options.args || [])] });
  } else {
    display = await startDisplay();
    browser = await puppeteer.launch({ browser: "firefox", executablePath: executables.firefox, headless: true,
      userDataDir: profile, env: { ...process.env, DISPLAY: display.display } });
  }
  const newTab = async (viewport, context) => {
    const page = await (context || browser).newPage();
    if (engine !== "chromium") {
      await page.setViewport({ width: viewport.width, height: viewport.height });
      return new PuppeteerTab(page, null);
    }
    await page.emulate({ viewport: { ...viewport, isMobile: true, hasTouch: true }, userAgent: phoneAgent });
    return new PuppeteerTab(page, await page.createCDPSession());
  };
  return {
    engine,
    puppeteer: browser,
    newTab: (viewport = phone) => newTab(viewport, null),
    /// A browser context of its own (its own storage, as another profile): { newTab, close }.
    async isolated() {
      const context = await browser.createBrowserContext();
      return { newTab: (viewport = phone) => newTab(viewport, context), close: () => context.close() };
    },
    async close() {
      await browser.close().catch(() => {});
      if (display) display.stop();
      if (!options.profile) rmSync(profile, { recursive: true, force: true });
    },
  };
}

// ---- selenium-webdriver: WebKitGTK's MiniBrowser -----------------------------------------------------

class SeleniumTab {
  constructor(driver) {
    this.driver = driver;
    this.lines = [];  // WebKitWebDriver reports no console
  }
  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }
  pointer() {
    return this.driver.actions({ async: true });
  }
  tap(x, y) {
    return this.pointer().move({ x: Math.round(x), y: Math.round(y), origin: "viewport" }).press().release().perform();
  }
  async drag(from, to, seconds) {
    const steps = Math.max(2, Math.round(seconds * 30));
    let actions = this.pointer().move({ x: Math.round(from.x), y: Math.round(from.y), origin: "viewport" }).press();
    for (let i = 1; i <= steps; ++i)
      actions = actions.move({ x: Math.round(from.x + ((to.x - from.x) * i) / steps),
        y: Math.round(from.y + ((to.y - from.y) * i) / steps), origin: "viewport",
        duration: Math.round((seconds * 1000) / steps) });
    await actions.release().perform();
  }
  goto(url) {
    return this.driver.get(url);
  }
  reload() {
    return this.driver.navigate().refresh();
  }
  back() {
    return historyBack(this);
  }
  close() {}
}

async function launchWebKit() {
  const { Builder } = require("selenium-webdriver");
  const display = await startDisplay();
  const port = await freePort();
  const server = spawn(executables.webkitDriver, [`--port=${port}`],
    { env: { ...process.env, DISPLAY: display.display }, stdio: ["ignore", "ignore", "ignore"] });
  let driver;
  for (let attempt = 0; !driver; ++attempt) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: executables.webkit, args: ["--automation"] },
      }).build();
    } catch (e) {
      // the driver takes a moment to listen
      if (attempt >= 40) throw e;
      await sleep(100);
    }
  }
  let opened = false;
  return {
    engine: "webkit",
    async newTab(viewport = phone) {
      check(!opened, "the WebKit session drives one tab");
      opened = true;
      await driver.manage().window().setRect({ width: viewport.width, height: viewport.height });
      return new SeleniumTab(driver);
    },
    async close() {
      await driver.quit().catch(() => {});
      server.kill();
      display.stop();
    },
  };
}

/// Starts `engine` ("chromium", "firefox" or "webkit"). Options: profile (a folder kept by the
/// caller, so a second launch finds the first one's storage; Chromium and Firefox), args (Chromium's
/// extra command line).
export async function launch(engine, options = {}) {
  if (engine === "webkit") return launchWebKit();
  if (engine === "chromium" || engine === "firefox") return launchPuppeteer(engine, options);
  throw new Error(`no browser engine "${engine}" (chromium, firefox or webkit)`);
}

/// Runs the named cases of a Chromium test one after another against the build in `buildDir`, each
/// in a browser context of its own (its own storage), and prints each one's outcome; sets a failing
/// exit code when any failed. A case gets { url (the page), context (newTab), tabs (for its console
/// lines) }. Arguments after `--only` pick cases by name.
export async function runCases(test, buildDir, cases) {
  const only = process.argv.includes("--only") ? process.argv.slice(process.argv.indexOf("--only") + 1) : null;
  const server = await serve(buildDir);
  const browser = await launch("chromium");
  const failed = [];
  try {
    for (const [name, body] of Object.entries(cases)) {
      if (only && !only.includes(name)) continue;
      const started = Date.now();
      const state = { url: server.url + "index.html", context: await browser.isolated(), tabs: [] };
      try {
        await body(state);
        console.log(`web ${test}: ${name}: passed (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed.push(name);
        console.error(`web ${test}: ${name}: FAILED: ${e.message}`);
        if (process.env.ORRERY_WEB_DEBUG) console.error(e.stack);
        const lines = state.tabs.flatMap((t) => t.lines);
        if (lines.length) console.error("  last console lines:\n    " + lines.slice(-12).join("\n    "));
      } finally {
        await state.context.close().catch(() => {});
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  if (failed.length) {
    console.error(`web ${test}: failed: ${failed.join(", ")}`);
    process.exitCode = 1;
  } else {
    console.log(`web ${test}: passed`);
  }
}
