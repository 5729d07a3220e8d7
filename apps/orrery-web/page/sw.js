// Keeps the game playable offline: the build's files are cached when the worker installs; each
// request goes to the network first (so a new build is picked up) and falls back to the cache.
const CACHE = "orrery";
const FILES = ["./", "index.html", "orrery.js", "orrery.wasm", "orrery.data", "manifest.webmanifest",
  "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request).then((hit) => hit || Response.error())));
});
