#!/usr/bin/env bash
# Installs what is missing, builds the headless runner (build/release/apps/orrery-sim/orrery-sim) and runs
# it with the given options, e.g. tools/sim.sh --autoplay --until levels:3
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery-sim >/dev/null
exec build/release/apps/orrery-sim/orrery-sim "$@"
