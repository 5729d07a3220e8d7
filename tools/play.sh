#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; with --web, builds the web version and
# serves it on 127.0.0.1, printing the URL.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  # the web build, served on 127.0.0.1 (PORT, default 8080)
  tools/web/build.sh web
  exec python3 tools/web/serve.py build/web --port "${PORT:-8080}"
fi
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery
exec build/release/apps/orrery/orrery "$@"
