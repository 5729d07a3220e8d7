// The site folder and its server, a case each: the folder holds exactly the files to publish, each
// beside its .br and .gz (the sizes are printed; a release build holds them to its budget itself);
// the zip for static hosts holds the same files; serve.py answers with the precompressed file the
// request takes (and the right type) and with 404 for anything outside the folder, however the path
// is written; and a first visit of a phone on a 10 Mbit/s line with 40 ms round trips (empty cache,
// no service worker) shows the first frame within 2.5 s, its loading bar counting every byte of the
// script, the wasm and the data. Prints the sizes and times it measured.
//
//   node site-test.mjs SITE_DIR ASSETS_DIR [--only CASE...]
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { check, runCases, sleep } from "./browsers.mjs";
import { status } from "./game.mjs";

const [siteDir] = process.argv.slice(2);
const published = ["index.html", "orrery.js", "orrery.wasm", "orrery.data", "manifest.webmanifest", "sw.js",
  "icon-192.png", "icon-512.png"];
// Fetched by the page's loader, whose bar counts them.
const loadedByPage = ["orrery.js", "orrery.wasm", "orrery.data"];
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png" };
const line = { latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };
const firstFrameBudgetMs = 2500;
const phone = { width: 390, height: 844, deviceScaleFactor: 3 };

const extension = (name) => name.slice(name.lastIndexOf("."));
const report = (what, value) => console.log(`web site test: ${what}: ${JSON.stringify(value)}`);

function get(url, path, headers = {}, method = "GET") {
  return new Promise((done, fail) => {
    const req = request(new URL(path, url), { method, headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on("error", fail);
    req.end();
  });
}

// A request line sent as it is written (an HTTP client or a browser would tidy the path first).
function raw(url, path) {
  const { hostname, port } = new URL(url);
  return new Promise((done, fail) => {
    const socket = connect(+port, hostname, () =>
      socket.write(`GET ${path} HTTP/1.1\r\nHost: ${hostname}\r\nConnection: close\r\n\r\n`));
    const parts = [];
    socket.on("data", (d) => parts.push(d));
    socket.on("end", () => done(Buffer.concat(parts).toString("latin1")));
    socket.on("error", fail);
  });
}

const cases = {
  async "the folder"() {
    const expected = new Set(published);
    for (const name of published) {
      check(existsSync(join(siteDir, name)), `the site has no ${name}`);
      for (const suffix of [".gz", ".br"])
        if (existsSync(join(siteDir, name + suffix))) expected.add(name + suffix);
    }
    for (const name of ["index.html", ...loadedByPage])
      for (const suffix of [".gz", ".br"])
        check(existsSync(join(siteDir, name + suffix)), `the site has no precompressed ${name + suffix}`);
    const extra = readdirSync(siteDir).filter((f) => !expected.has(f));
    check(extra.length === 0, "the site holds files that are not published: " + extra.join(", "));
    // Each file in its smallest form: what a browser taking that encoding downloads.
    const sizes = { raw: 0, gzip: 0, brotli: 0 };
    const size = (name, suffix) => statSync(join(siteDir, existsSync(join(siteDir, name + suffix)) ? name + suffix : name)).size;
    for (const name of published) {
      sizes.raw += size(name, "");
      sizes.gzip += size(name, ".gz");
      sizes.brotli += size(name, ".br");
    }
    report("download (MB)", Object.fromEntries(Object.entries(sizes).map(([k, v]) => [k, +(v / 1e6).toFixed(3)])));
  },

  async "the zip"() {
    const folder = mkdtempSync(join(tmpdir(), "orrery-zip-"));
    try {
      const zip = join(folder, "site.zip");
      execFileSync("python3", [new URL("./zip_site.py", import.meta.url).pathname, siteDir, zip]);
      const listing = execFileSync("python3", ["-c",
        "import sys, zipfile, json; z = zipfile.ZipFile(sys.argv[1]); print(json.dumps({i.filename: z.read(i).hex() for i in z.infolist()}))",
        zip], { maxBuffer: 64 << 20 }).toString();
      const entries = JSON.parse(listing);
      const names = Object.keys(entries).sort(), files = readdirSync(siteDir).sort();
      check(JSON.stringify(names) === JSON.stringify(files), `the zip holds ${names.join(", ")}, the site ${files.join(", ")}`);
      for (const name of names)
        check(Buffer.from(entries[name], "hex").equals(readFileSync(join(siteDir, name))), `the zip's ${name} differs from the site's`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  },

  async "the server's encodings and types"(state) {
    const encodings = [
      { accept: "gzip, deflate, br", encoding: "br", suffix: ".br" },
      { accept: "gzip", encoding: "gzip", suffix: ".gz" },
      { accept: "br;q=0, gzip", encoding: "gzip", suffix: ".gz" },
      { accept: "", encoding: undefined, suffix: "" },
    ];
    for (const name of published)
      for (const c of encodings) {
        const r = await get(state.url, name, c.accept ? { "Accept-Encoding": c.accept } : {});
        const suffix = existsSync(join(siteDir, name + c.suffix)) ? c.suffix : "";
        const what = `${name} with Accept-Encoding "${c.accept}"`;
        check(r.status === 200, `${what}: status ${r.status}`);
        check(r.headers["content-type"].startsWith(types[extension(name)]), `${what}: type ${r.headers["content-type"]}`);
        check(r.headers["content-encoding"] === (suffix ? c.encoding : undefined),
          `${what}: encoding ${r.headers["content-encoding"]}`);
        check(r.body.equals(readFileSync(join(siteDir, name + suffix))), `${what}: not the bytes of ${name + suffix}`);
      }
    const index = await get(state.url, "/");
    check(index.status === 200 && index.body.equals(readFileSync(join(siteDir, "index.html"))), "/ is not index.html");
    const head = await get(state.url, "orrery.wasm", {}, "HEAD");
    check(head.status === 200 && head.body.length === 0 &&
      +head.headers["content-length"] === statSync(join(siteDir, "orrery.wasm")).size,
      "HEAD orrery.wasm: " + JSON.stringify(head.headers));
  },

  async "nothing outside the site"(state) {
    // The build folder around the site holds what must never be downloadable.
    const outside = ["CMakeCache.txt", "compile_commands.json"].filter((f) => existsSync(join(siteDir, "..", f)));
    check(outside.length > 0, `${siteDir}/..: no CMakeCache.txt to try to reach`);
    const build = resolve(siteDir, "..").split("/").pop();
    const paths = [];
    for (const f of outside)
      paths.push(`/${f}`, `/../${f}`, `/../../${build}/${f}`, `/..%2f${f}`, `/%2e%2e/${f}`, `/%2e%2e%2f${f}`,
        `/%2E%2E/${f}`, `/.%2e/${f}`, `/..%5c${f}`, `/..\\${f}`, `/%252e%252e/${f}`, `/./../${f}`, `//../${f}`,
        `/site/../${f}`, `/orrery.wasm/../../${f}`, `/..;/${f}`);
    paths.push("/../../../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "//etc/passwd",
      "/%00index.html", "/index.html%00.txt", "/.", "/..", "/%ff");
    for (const path of paths) {
      const answer = await raw(state.url, path);
      const code = +answer.split(" ")[1];
      check(code === 404 || code === 400, `GET ${path} answered ${code}:\n${answer.slice(0, 300)}`);
      check(!/CMAKE_|"command"|root:x:/.test(answer), `GET ${path} gave away a file outside the site`);
    }
  },

  async "a first visit on a 10 Mbit/s line"(state) {
    const tab = await state.context.newTab(phone);
    state.tabs.push(tab);
    await tab.cdp.send("Network.enable");
    await tab.cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await tab.cdp.send("Network.setBypassServiceWorker", { bypass: true });
    await tab.cdp.send("Network.emulateNetworkConditions", { offline: false, ...line });
    const responses = {}, bytes = {};
    tab.cdp.on("Network.responseReceived", (e) => {
      const headers = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
      responses[e.requestId] = { name: new URL(e.response.url).pathname.slice(1) || "index.html",
        encoding: headers["content-encoding"] || "" };
    });
    tab.cdp.on("Network.loadingFinished", (e) => (bytes[e.requestId] = e.encodedDataLength));

    // What the loading bar shows, as often as it can be read, until the first frame.
    const seen = [];
    tab.page.goto(state.url).catch((e) => tab.lines.push("navigation: " + e.message));
    const end = Date.now() + 60000;
    for (;;) {
      check(Date.now() < end, "no first frame within 60 s");
      const loading = await tab.evaluate(() => window.orreryLoading || null).catch(() => null);
      if (loading && (seen.length === 0 || seen[seen.length - 1].loaded !== loading.loaded)) seen.push(loading);
      const s = await status(tab).catch(() => ({ error: "navigating" }));
      if (!s.error && s.frames > 0) break;
      await sleep(30);
    }
    const firstFrameMs = Math.round(await tab.evaluate(() => Module.orreryFirstFrameMs));
    const transferred = Object.entries(bytes).reduce((sum, [id, n]) => sum + (responses[id] ? n : 0), 0);
    const encodings = Object.fromEntries(Object.values(responses).map((r) => [r.name, r.encoding]));
    report("first visit", { firstFrameMs, transferredMB: +(transferred / 1e6).toFixed(3), encodings });

    const all = loadedByPage.reduce((sum, f) => sum + statSync(join(siteDir, f)).size, 0);
    const last = seen[seen.length - 1];
    check(last && last.total === all && last.loaded === all,
      `the loading bar counted ${JSON.stringify(last)}, not the ${all} bytes of ${loadedByPage.join(", ")}`);
    const between = seen.filter((x) => x.loaded > 0 && x.loaded < all);
    check(between.length >= 3, `the loading bar showed ${between.length} steps between empty and full`);
    check(seen.every((x, i) => i === 0 || x.loaded >= seen[i - 1].loaded), "the loading bar went back");
    for (const f of loadedByPage)
      check(["br", "gzip"].includes(encodings[f]), `${f} came ${encodings[f] || "uncompressed"}`);
    check(firstFrameMs <= firstFrameBudgetMs,
      `the first frame came ${firstFrameMs} ms after the navigation began, over ${firstFrameBudgetMs}`);
  },
};

await runCases("site test", siteDir, cases);
