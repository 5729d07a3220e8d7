#!/usr/bin/env bash
# Installs what is missing, checks style (tools/lint.sh), builds the test configuration (ASan + UBSan,
# warnings as errors) and runs every test, then a short run of every fuzz target (tools/fuzz.sh: its own
# clang build of the engine, the game and the headless backend, 5 s a target).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset test >/dev/null
tools/lint.sh build/test
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)" "$@"
tools/fuzz.sh 5
