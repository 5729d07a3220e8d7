// The frame rate on a phone's screen: the site in headless Chromium (software GL) as a 390 × 844
// phone at 3 pixels per point, levels 1 and 30 each put into play; after 1.5 s for the scene scale to
// settle, 10 s of play are measured. Passes when the scene is drawn at no more than 2 pixels per point
// (the UI at all 3) and the median of the ten one-second frame counts is at least 55 on both. Prints per level the median fps, the 95th percentile of the page's frame
// intervals, the scene scale it settled at and the game's own time per frame.
//
// Software GL spends most of such a frame on the screen's own pixels (3.5 million of them), and the
// game's frame costs about as much as the reference frame below:
// a machine that cannot refresh such a frame at the display's full pace (58 of 60 frames a second) is
// too busy or too slow to judge the game. The test then says so
// and exits 77, which CTest counts as skipped. A level short of the rate is measured up to three times,
// and the machine's pace again after the last: short while the machine keeps its pace fails the test,
// short while the machine itself falls behind skips it.
//
//   node perf-test.mjs SITE_DIR ASSETS_DIR
import { check, launch, serve, sleep } from "./browsers.mjs";
import { ask, playFromMenu, status, waitFor } from "./game.mjs";

const [siteDir] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3 };
// A frame of the weight of the game's lightest: a picture of a third of the screen's size each way
// stretched over the whole canvas (the scene), and a layer blended over all of it (the UI's
// bands, labels and panels, drawn at the screen's full resolution). A machine busy with other work
// slows such frames before it slows an empty one.
const referencePage = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body, canvas { margin: 0; width: 100%; height: 100%; display: block; }</style>
<canvas id="c"></canvas><script>
  const c = document.getElementById("c");
  c.width = Math.round(c.clientWidth * devicePixelRatio);
  c.height = Math.round(c.clientHeight * devicePixelRatio);
  const gl = c.getContext("webgl2", { antialias: false, alpha: false });
  const w = Math.round(c.width / 3), h = Math.round(c.height / 3);
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
  for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
  const target = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, target);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
  const shader = (type, source) => { const s = gl.createShader(type); gl.shaderSource(s, source); gl.compileShader(s); return s; };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, "#version 300 es\\nout vec2 v; void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0; v = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "#version 300 es\\nprecision mediump float; uniform sampler2D t; in vec2 v; out vec4 o; void main() { o = texture(t, v); }"));
  gl.linkProgram(program);
  window.frameCount = 0;
  const frame = () => {
    ++window.frameCount;
    gl.bindFramebuffer(gl.FRAMEBUFFER, target);
    gl.viewport(0, 0, w, h);
    gl.clearColor((window.frameCount % 60) / 60, 0.4, 0.6, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, c.width, c.height);
    gl.useProgram(program);
    gl.disable(gl.BLEND);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
</script>`;
// Each level is left to run, nobody touching it: level 1's balls roll on for as long as one waits;
// level 30 shows its "So close!" panel some 12.5 s in, after the window.
const levels = [1, 30];
const settleSeconds = 1.5, measureSeconds = 10, minimumFps = 55, referenceFps = 58, attempts = 3;
const figures = {};
let step = "starting";
let skipped = "";
const tabs = [];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

/// Frames per second in each of `seconds` seconds; `frames()` reads a frame count.
async function perSecond(frames, seconds) {
  const counts = [];
  let last = await frames(), lastAt = Date.now();
  for (let i = 0; i < seconds; ++i) {
    await sleep(1000);
    const now = await frames(), at = Date.now();
    counts.push(+((now - last) / ((at - lastAt) / 1000)).toFixed(1));
    last = now;
    lastAt = at;
  }
  return counts;
}

/// The machine's own pace: the reference page's frames a second, the median of 5 s.
async function machineFps(browser) {
  const reference = await browser.newTab(phone);
  tabs.push(reference);
  await reference.page.setContent(referencePage);
  await sleep(1000);
  const fps = median(await perSecond(() => reference.evaluate(() => window.frameCount), 5));
  await reference.close();
  tabs.splice(tabs.indexOf(reference), 1);
  return fps;
}

async function measure(tab, level) {
  step = `level ${level}`;
  const chosen = await ask(tab, "OrreryWebChooseLevel", level - 1);
  check(chosen.level === level - 1, `level ${level} was not chosen: ${JSON.stringify(chosen)}`);
  await waitFor(tab, `level ${level}'s menu`, (x) => x.ui === "MainMenu" && x.level === level - 1, 30);
  await playFromMenu(tab);  // past the level's intro card: its frames are the menu's, not play's
  await sleep(settleSeconds * 1000);
  // The page's own frames, beside the game's: their intervals are what a player sees.
  await tab.evaluate(() => {
    window.orreryFrameTimes = [];
    if (window.orreryFrameTick) return;  // one loop for every measurement
    window.orreryFrameTick = (t) => {
      window.orreryFrameTimes.push(t);
      requestAnimationFrame(window.orreryFrameTick);
    };
    requestAnimationFrame(window.orreryFrameTick);
  });
  const counts = await perSecond(async () => (await status(tab)).frames, measureSeconds);
  const last = await status(tab);
  check(last.ui === "Play", `level ${level} left play (${last.ui}) before its ${measureSeconds} s were measured`);
  const times = await tab.evaluate(() => window.orreryFrameTimes);
  const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const result = {
    fps: median(counts),
    fpsPerSecond: counts,
    p95FrameMs: +intervals[Math.floor(intervals.length * 0.95)].toFixed(1),
    sceneScale: last.sceneScale === undefined ? null : +last.sceneScale.toFixed(3),
    gameMsPerFrame: last.busyMs === undefined ? null : +last.busyMs.toFixed(2),
    drawable: `${last.width}x${last.height}`,
    ui: last.ui,
  };
  figures[`level${level}`] = result;
}

async function run() {
  const server = await serve(siteDir);
  const browser = await launch("chromium");
  try {
    step = "the machine's own frame rate";
    figures.referenceFps = await machineFps(browser);
    if (figures.referenceFps < referenceFps) {
      skipped = `this machine refreshes a reference frame of the phone's size at ${figures.referenceFps} fps, ` +
        `under ${referenceFps}: too busy or too slow to judge the game on it`;
      return;
    }
    step = "the first frame";
    const tab = await browser.newTab(phone);
    tabs.push(tab);
    await tab.goto(server.url + "index.html");
    const s = await waitFor(tab, "the first frame", (x) => x.frames > 0 && x.startButton, 60);
    check(s.width === phone.width * phone.deviceScaleFactor,
      `the drawable is ${s.width} pixels wide, not the phone's ${phone.width * phone.deviceScaleFactor}`);
    for (const level of levels) {
      // Other work on the machine can take its frames for a while: a level short of the rate is
      // measured again, and fails only when it stays short while the machine itself keeps the pace.
      for (let attempt = 1; ; ++attempt) {
        await measure(tab, level);
        const r = figures[`level${level}`];
        if (r.fps >= minimumFps || attempt === attempts) break;
      }
      const r = figures[`level${level}`];
      if (r.fps < minimumFps) {
        step = `the machine's own frame rate after level ${level}`;
        figures[`referenceFpsAfterLevel${level}`] = await machineFps(browser);
        if (figures[`referenceFpsAfterLevel${level}`] < referenceFps) {
          skipped = `level ${level} played at ${r.fps} fps while the machine refreshed its reference frame at ` +
            `${figures[`referenceFpsAfterLevel${level}`]} fps, under ${referenceFps}: too busy to judge the game`;
          return;
        }
      }
    }
    step = "the frame rates";
    for (const level of levels) {
      const r = figures[`level${level}`];
      // The scene at no more than 2 pixels per point (the UI at all 3: the drawable checked above).
      check(r.sceneScale !== null && r.sceneScale <= 2 / 3 + 1e-3,
        `level ${level}'s scene is drawn at ${r.sceneScale === null ? "the full" : r.sceneScale} scale of the screen, above 2 pixels per point`);
      check(r.fps >= minimumFps, `level ${level} plays at ${r.fps} fps (median of ${measureSeconds} s, in each of ${attempts} tries), under ${minimumFps}`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

try {
  await run();
  console.log(`web perf test: ${JSON.stringify(figures)}`);
  if (skipped) {
    console.log(`web perf test: skipped: ${skipped}`);
    process.exit(77);
  }
  console.log("web perf test: passed");
} catch (e) {
  console.log(`web perf test: ${JSON.stringify(figures)}`);
  console.error(`web perf test: failed at "${step}": ${e.message}`);
  const lines = tabs.flatMap((t) => t.lines);
  if (lines.length) console.error("  last console lines:\n    " + lines.slice(-12).join("\n    "));
  process.exitCode = 1;
}
