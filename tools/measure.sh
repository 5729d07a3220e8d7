#!/usr/bin/env bash
# Start-up and idle figures of the desktop game on this machine's renderer: time from start to the first
# frame shown, peak memory after 20 s on the main menu, and CPU used while the menu idles for 10 s.
# Runs the release build with SDL's offscreen video driver (no display needed) unless DISPLAY is set
# and ORRERY_MEASURE_WINDOW=1. Targets: first frame under 0.3 s, memory under 80 MB, CPU under 10 %.
# Arguments go to the game: `tools/measure.sh --play` measures a level in play instead of the menu, its
# frames drawn back to back, and adds the mean frame time over the last 10 s.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery >/dev/null
play=0 quit=30
for a in "$@"; do [ "$a" = --play ] && play=1 quit=12; done
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
if [ "${ORRERY_MEASURE_WINDOW:-0}" != 1 ]; then export SDL_VIDEODRIVER=offscreen; fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
line=$(build/release/apps/orrery/orrery --measure --quit-after "$quit" --save-dir "$saves" "$@" 2>/dev/null | tail -n 1)
echo "$line"
echo "$line" | sed -E 's/[{}"]//g; s/, /\n/g; s/: /\t/g' | awk -F'\t' '
    $1=="first_frame_ms"   { printf "time to the first frame: %s ms (target < 300)\n", $2 }
    $1=="peak_memory_mb"   { printf "peak memory after %s s:  %s MB (target < 80)\n", quit, $2 }
    $1=="idle_cpu_percent" { printf "CPU over the last 10 s:  %s %% of one core (target < 10 idle)\n", $2 }
    $1=="frame_ms" && $2 > 0 && play { printf "mean frame time:         %s ms\n", $2 }' play="$play" quit="$quit"
