#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window; with --web, builds the web
# version (a few lines of progress) and serves it on 127.0.0.1, printing the URL last.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  # The web build, served on 127.0.0.1 (PORT, default 8080). Its output goes to a log; the setup's
  # own lines and the build's progress in quarters are shown, the errors when it fails.
  mkdir -p build
  log=build/web.build.log
  start=$SECONDS
  echo "play: building the web version (log: $log)"
  if ! tools/web/build.sh web 2>&1 | tee "$log" | awk '
      /^web (setup|deps):/ { print; fflush() }
      match($0, /^\[ *[0-9]+%\]/) {
        percent = substr($0, 2, RLENGTH - 3) + 0
        if (percent >= shown + 25) { shown = percent - percent % 25; print "play: " shown " % built"; fflush() }
      }'; then
    grep -E "error|Error" "$log" | head -n 20 || tail -n 20 "$log"
    echo "play: the web build failed (the whole output is in $log)" >&2
    exit 1
  fi
  echo "play: built in $((SECONDS - start)) s; serving build/web/site at"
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
