#!/usr/bin/env bash
# Memory of drawing frames as fast as they come on SDL's offscreen driver (no vsync, no display): the
# peak memory of a 3,000-frame run of a level in play must stay within 10 MB of a 300-frame run, or
# something grows with every frame drawn (uploads or commands the driver queues, textures, reads).
# Prints both figures and exits 1 when the growth is over 10 MB. Takes about a minute and a half.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
peak() {
    /usr/bin/time -f "%M" build/release/apps/orrery/orrery --screenshot "$work/shot.png" --frames "$1" --play \
        --save-dir "$work/saves" 2>&1 >/dev/null | tail -n 1
}
short=$(peak 300)
long=$(peak 3000)
echo "peak memory, 300 frames:  $((short / 1024)) MB"
echo "peak memory, 3000 frames: $((long / 1024)) MB (growth $(((long - short) / 1024)) MB, limit 10 MB)"
[ $((long - short)) -le 10240 ]
