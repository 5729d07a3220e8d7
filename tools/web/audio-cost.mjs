// What the sound costs in the browser while the music plays: the time the page spends in SDL's audio
// callback (where the mixer and the music run), as a share of one core, on the menu with the music
// playing and again with it muted (M), in headless Chromium. A measurement, not a test: it prints the
// figures and fails only when the game or its sound does not start.
//
//   node audio-cost.mjs BUILD_DIR [SECONDS]      BUILD_DIR: build/web (tools/web/build.sh) for the
//                                                figures of the optimised build
import { check, launch, serve, sleep } from "./browsers.mjs";
import { tap, waitFor } from "./game.mjs";

const [buildDir, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 20);

/// Wraps the audio callback once, so that the time spent in it adds up.
function watchCallback() {
  const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
  if (!node) return "no audio callback";
  if (!window.orreryAudio) {
    const callback = node.onaudioprocess;
    window.orreryAudio = { ms: 0, calls: 0 };
    node.onaudioprocess = function (e) {
      const started = performance.now();
      callback.call(this, e);
      window.orreryAudio.ms += performance.now() - started;
      window.orreryAudio.calls += 1;
    };
  }
  return Module.SDL2.audioContext.state;
}

/// Per cent of one core in the audio callback, and in all of the page's work, over `seconds`.
async function measure(tab) {
  const before = await tab.evaluate(() => ({ ...window.orreryAudio, at: performance.now() }));
  const tasksBefore = await tab.cdp.send("Performance.getMetrics");
  await sleep(seconds * 1000);
  const after = await tab.evaluate(() => ({ ...window.orreryAudio, at: performance.now() }));
  const tasksAfter = await tab.cdp.send("Performance.getMetrics");
  const task = (m) => m.metrics.find((x) => x.name === "TaskDuration").value;
  const wall = after.at - before.at;
  return {
    audioPercent: +((100 * (after.ms - before.ms)) / wall).toFixed(3),
    callbacksPerSecond: +(((after.calls - before.calls) * 1000) / wall).toFixed(1),
    pagePercent: +((100 * (task(tasksAfter) - task(tasksBefore)) * 1000) / wall).toFixed(2),
  };
}

async function run() {
  const server = await serve(buildDir);
  const browser = await launch("chromium");
  try {
    const tab = await browser.newTab();
    await tab.cdp.send("Performance.enable");
    await tab.goto(server.url + "index.html");
    const s = await waitFor(tab, "the menu drawn", (x) => x.frames > 0 && x.startButton, 60);
    // A tap where the menu has nothing lets the page sound.
    await tap(tab, s, [s.width / 2, s.height - 20]);
    await sleep(500);
    const state = await tab.evaluate(watchCallback);
    check(state === "running", `the page's sound is ${state} after a tap`);
    await sleep(5000);  // the music has faded in
    const playing = await measure(tab);
    await tab.page.keyboard.press("KeyM");
    await sleep(1000);
    const muted = await measure(tab);
    console.log(JSON.stringify({ seconds, playing, muted, musicPercent: +(playing.audioPercent - muted.audioPercent).toFixed(3) }));
  } finally {
    await browser.close();
    server.stop();
  }
}

run().catch((e) => {
  console.error("audio cost: " + e.message);
  process.exit(1);
});
