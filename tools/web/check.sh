#!/usr/bin/env bash
# The web build's checks, as CTest runs them (tests/CMakeLists.txt):
#   check.sh build            installs what is missing, builds the libraries (cached) and the web-test
#                             preset's game and orrery-sim
#   check.sh browser [TEST [ARGS...]]   a browser test against build/web-test's site: tools/web/TEST
#                             (browser-test.mjs unless named) with ARGS after the build and assets
#                             folders; its exit code (77: skipped) is check.sh's
#   check.sh sim NATIVE_SIM   values that must agree with the desktop's (tests/web), then orrery-sim
#                             under node plays every level, twice with the same trace; the trace is
#                             compared with the native runner's; the daily level of a fixed date, its
#                             measure and its play, and two levels' share codes must be the native
#                             ones byte for byte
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
    if ! cmake --build --preset web-test -j "$jobs" --target orrery-web-site orrery-sim orrery-same-on-every-build \
      >build/web-test.build.log 2>&1; then
      grep -E "error|Error" build/web-test.build.log | head -n 40
      echo "web: building the web-test preset failed (build/web-test.build.log)"
      exit 1
    fi
    echo "web: built in $((SECONDS - start)) s"
    ;;
  browser)
    test="${2:-browser-test.mjs}"
    status=0
    ORRERY_WEB_TOOLS="$root/build/web-tools" node "tools/web/$test" build/web-test/site assets "${@:3}" || status=$?
    echo "web: $test ${*:3} took $((SECONDS - start)) s"
    exit $status
    ;;
  sim)
    native="${2:?check.sh sim needs the native orrery-sim}"
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
    # Values computed as on the desktop (the native build runs the same program as a test).
    node --no-experimental-fetch build/web-test/tests/web/orrery-same-on-every-build.js ||
      { echo "web: values differ from the desktop's"; exit 1; }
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
    # The daily level of a fixed date: the generator's level, solution and measure, then the game's play of
    # it, byte for byte the same under node as natively.
    for build in web native; do
      mkdir -p "$out/daily-$build"
      if [ "$build" = web ]; then
        runner=(node --no-experimental-fetch "$root/build/web-test/apps/orrery-sim/orrery-sim.js")
      else
        runner=("$native")
      fi
      (cd "$out/daily-$build" &&
        "${runner[@]}" --assets "$root/assets" --daily 2026-03-07 --out daily.json >measure.txt 2>/dev/null &&
        "${runner[@]}" --assets "$root/assets" --level daily.json --autoplay --until win --seconds 120 \
          --save-dir saves --trace play.jsonl 2>/dev/null) ||
        { echo "web: the daily level was not made or not won ($build)"; exit 1; }
    done
    for file in daily.json daily.solution.json measure.txt play.jsonl; do
      cmp -s "$out/daily-web/$file" "$out/daily-native/$file" ||
        { diff "$out/daily-web/$file" "$out/daily-native/$file" | head -n 4; echo "web: the daily level's $file differs under node"; exit 1; }
    done
    echo "web: the daily level of 2026-03-07 is the same under node: $(head -n 1 "$out/daily-web/measure.txt")"
    # A level's share code is the same text on both builds (and proven under node as natively).
    for level in level1 level30; do
      node --no-experimental-fetch build/web-test/apps/orrery-sim/orrery-sim.js --assets "$root/assets" \
        --export-code "$root/assets/levels/$level.json" >"$out/$level-web.code" 2>/dev/null ||
        { echo "web: orrery-sim under node made no share code of $level"; exit 1; }
      "$native" --assets "$root/assets" --export-code "$root/assets/levels/$level.json" >"$out/$level-native.code" 2>/dev/null
      cmp -s "$out/$level-web.code" "$out/$level-native.code" ||
        { echo "web: the share code of $level under node differs from the native one"; exit 1; }
    done
    echo "web: share codes under node are the native ones, byte for byte"
    # How long level making holds a frame in the web build, which has no threads: its slices' times.
    node --no-experimental-fetch build/web-test/apps/orrery-sim/orrery-sim.js --assets "$root/assets" \
      --slice-times 20 2>/dev/null | sed 's/^/web: /' || { echo "web: level making in slices failed under node"; exit 1; }
    echo "web: sim check took $((SECONDS - start)) s"
    ;;
  *)
    echo "usage: check.sh build | browser [TEST [ARGS...]] | sim NATIVE_SIM" >&2
    exit 2
    ;;
esac
