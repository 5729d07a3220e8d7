#!/usr/bin/env bash
# The web build's checks, as CTest runs them (tests/CMakeLists.txt):
#   check.sh build            installs what is missing, builds the libraries (cached) and the web-test
#                             preset's game and orrery-sim
#   check.sh browser          the browser test (tools/web/browser-test.mjs) against build/web-test's site
#   check.sh site             the site folder, its server and zip, and a first visit on a slow line
#                             (tools/web/site-test.mjs)
#   check.sh perf             the frame rate of levels 1 and 30 on a phone's screen (tools/web/perf-test.mjs)
#   check.sh sim NATIVE_SIM   orrery-sim under node plays every level, twice with the same trace; the
#                             trace is compared with the native runner's
# Each prints how long it took; a failure says what failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
export NODE_PATH=/usr/share/nodejs
start=$SECONDS
jobs="${ORRERY_WEB_JOBS:-$(nproc)}"

case "${1:-}" in
  build)
    tools/web/setup.sh
    tools/web/deps.sh >/dev/null
    echo "web: libraries ready after $((SECONDS - start)) s"
    cmake --preset web-test -Wno-dev >build/web-test.configure.log 2>&1 ||
      { tail -n 30 build/web-test.configure.log; echo "web: configuring the web-test preset failed"; exit 1; }
    if ! cmake --build --preset web-test -j "$jobs" --target orrery-web-site orrery-sim >build/web-test.build.log 2>&1; then
      grep -E "error|Error" build/web-test.build.log | head -n 40
      echo "web: building the web-test preset failed (build/web-test.build.log)"
      exit 1
    fi
    echo "web: built in $((SECONDS - start)) s"
    ;;
  browser)
    ORRERY_WEB_TOOLS="$root/build/web-tools" node tools/web/browser-test.mjs build/web-test/site assets
    echo "web: browser test took $((SECONDS - start)) s"
    ;;
  site)
    tools/web/package.sh web-test --no-build
    ORRERY_WEB_TOOLS="$root/build/web-tools" node tools/web/site-test.mjs build/web-test/site \
      build/web-test/orrery-web-*.zip
    echo "web: site test took $((SECONDS - start)) s"
    ;;
  perf)
    # exit 77: the machine cannot judge the frame rate (CTest counts it as skipped)
    status=0
    ORRERY_WEB_TOOLS="$root/build/web-tools" node tools/web/perf-test.mjs build/web-test/site || status=$?
    echo "web: frame-rate test took $((SECONDS - start)) s"
    exit $status
    ;;
  sim)
    native="${2:?check.sh sim needs the native orrery-sim}"
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
    args=(--autoplay --until levels:8 --seconds 600 --assets "$root/assets")
    for run in 1 2; do
      node --no-experimental-fetch build/web-test/apps/orrery-sim/orrery-sim.js "${args[@]}" \
        --save-dir "$out/saves-web-$run" --trace "$out/web-$run.jsonl" 2>/dev/null ||
        { tail -n 3 "$out/web-$run.jsonl" 2>/dev/null || true; echo "web: orrery-sim under node did not win every level (run $run)"; exit 1; }
    done
    cmp -s "$out/web-1.jsonl" "$out/web-2.jsonl" ||
      { diff "$out/web-1.jsonl" "$out/web-2.jsonl" | head -n 5; echo "web: orrery-sim's trace under node differs from run to run"; exit 1; }
    "$native" "${args[@]}" --save-dir "$out/saves-native" --trace "$out/native.jsonl" 2>/dev/null ||
      { echo "web: the native orrery-sim did not win every level"; exit 1; }
    if cmp -s "$out/web-1.jsonl" "$out/native.jsonl"; then
      echo "web: orrery-sim's trace under node is the native trace, byte for byte ($(wc -l <"$out/native.jsonl") lines)"
    else
      echo "web: orrery-sim's trace under node differs from the native one; first difference:"
      diff "$out/web-1.jsonl" "$out/native.jsonl" | head -n 4
    fi
    tail -n 1 "$out/web-1.jsonl"
    echo "web: sim check took $((SECONDS - start)) s"
    ;;
  *)
    echo "usage: check.sh build | browser | site | perf | sim NATIVE_SIM" >&2
    exit 2
    ;;
esac
