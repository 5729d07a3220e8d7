#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (ASan + UBSan) and runs every test, then
# a short run of every fuzz target (tools/fuzz.sh: its own small clang build, 5 s a target).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)" "$@"
tools/fuzz.sh 5
