#!/usr/bin/env bash
# Installs what is missing, checks style (tools/lint.sh), builds the test configuration (ASan + UBSan,
# warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset test >/dev/null
tools/lint.sh build/test
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)" "$@"
