#!/usr/bin/env bash
# Draws the README's screenshots into docs/screenshots/ with the release build, offscreen: the menu, a
# level's intro card, a level in play (teleport swirls and contact shadows), the win panel (a first win:
# a new best), the pause panel, the level select and the settings, each in English and Russian, a
# teaching cue (level 6's trampoline) and the Failed panel (level 23 played without a drag), in English
# and Russian, level 1's drag gesture, a hint in progress (level 12's ghost field half-way along its
# drag), the menu, play and the gesture in a landscape window, and the menu and play on a tall phone
# (390 × 844 points with its notch and home indicator kept free). Saves are made fresh in a temporary
# folder; the level select shows the progress of five levels won by autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orrery orrery-sim >/dev/null
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
build/release/apps/orrery-sim/orrery-sim --save-dir "$work/won5" --autoplay --until levels:5 --trace /dev/null \
    >/dev/null 2>&1

# shot NAME LANG SAVE ARGS...: SAVE is "fresh" or a folder copied for the one shot.
shot() {
    local name=$1 lang=$2 save=$3
    shift 3
    rm -rf "$work/save"
    if [ "$save" = fresh ]; then mkdir "$work/save"; else cp -r "$save" "$work/save"; fi
    LANG=$lang LC_ALL= LC_MESSAGES= build/release/apps/orrery/orrery --save-dir "$work/save" \
        --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
    echo "$out/$name.png"
}
swirl=(--replay assets/levels/level5.solution.json --frames 256)  # a ball has just entered the teleport
for level in 6 12 23; do
    mkdir -p "$work/at$level"
    printf '{"LastLevelIndex": {"type": "int", "value": %d}}\n' $((level - 1)) >"$work/at$level/saves.txt"
done
for lang in en ru; do
    locale=en_US.UTF-8 suffix=
    if [ "$lang" = ru ]; then locale=ru_RU.UTF-8 suffix=-ru; fi
    shot "main-menu$suffix" $locale fresh --frames 60
    shot "level-intro-$lang" $locale fresh --frames 60 --intro
    shot "level-in-play$suffix" $locale "$work/won5" "${swirl[@]}"
    shot "win-panel$suffix" $locale fresh --frames 400 --play --win
    shot "pause-$lang" $locale fresh --frames 90 --play --pause
    shot "level-select-$lang" $locale "$work/won5" --frames 60 --levels
    shot "settings-$lang" $locale fresh --frames 60 --settings
    shot "teaching-cue-$lang" $locale "$work/at6" --frames 150 --play
    shot "failed-panel-$lang" $locale "$work/at23" --frames 800 --play  # the seventh ball lost at 11.5 s
done
shot tutorial en_US.UTF-8 fresh --frames 120 --play  # level 1's drag gesture at the field
shot hint en_US.UTF-8 "$work/at12" --frames 200 --play --hint
shot landscape-tutorial en_US.UTF-8 fresh --size 960x540 --frames 125 --play
shot landscape-menu en_US.UTF-8 fresh --size 960x540 --frames 60
shot landscape-play en_US.UTF-8 "$work/won5" --size 960x540 "${swirl[@]}"
phone=(--size 390x844 --safe-area 0,47,0,34)
shot phone-menu en_US.UTF-8 fresh "${phone[@]}" --frames 60
shot phone-play en_US.UTF-8 "$work/won5" "${phone[@]}" "${swirl[@]}"
