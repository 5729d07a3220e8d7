#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window; with --web, builds the web
# version and serves it on 127.0.0.1, printing the URL.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  # the web build, served on 127.0.0.1 (PORT, default 8080)
  tools/web/build.sh web
  exec python3 tools/web/serve.py build/web/site --port "${PORT:-8080}"
fi
# Without a display SDL would open an invisible offscreen window that never closes.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "play: to run without one, give a frame count and a screenshot, for example:" >&2
  echo "play:   SDL_VIDEODRIVER=offscreen tools/play.sh --frames 120 --screenshot shot.png" >&2
  echo "play: or play the web version in a browser: tools/play.sh --web" >&2
  exit 1
fi
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery
exec build/release/apps/orrery/orrery "$@"
