#!/usr/bin/env bash
# Builds the game for the web and its site folder, build/web/site/ (index.html, orrery.js,
# orrery.wasm, orrery.data, the manifest, icons and service worker, each with its .br and .gz):
# installs emscripten and the rest when missing, builds the libraries the first time (cached), then
# the `web` preset.
#   tools/web/build.sh [PRESET]     PRESET: web (default, optimised) or web-test
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
preset="${1:-web}"
export NODE_PATH=/usr/share/nodejs
tools/web/setup.sh
tools/web/deps.sh >/dev/null
cmake --preset "$preset" -Wno-dev >/dev/null
cmake --build --preset "$preset" -j "${ORRERY_WEB_JOBS:-$(nproc)}" --target orrery-web-site
