#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 5) from seed corpora taken from fuzz/seeds,
# assets/ and tests/. A finding stops the run with the crashing input saved under build/<preset>/findings.
# The readers' targets build in seconds (the fuzz preset: clang, libFuzzer, ASan + UBSan, only the
# readers compiled); the whole-loader target scene_load needs a fuzz build of the engine, the game and
# the headless backend (the fuzz-loader preset, a few minutes on two cores), which builds the readers'
# targets too. Naming only readers' targets skips that build.
#
#   tools/fuzz.sh            # the short run CI does: every target
#   tools/fuzz.sh 300        # a long run: five minutes a target
#   ORRERY_FUZZ_TARGETS="cbor wav" tools/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
targets=${ORRERY_FUZZ_TARGETS:-save_json save_file cbor wav csv content_json markup input_script share_code scene_load}
preset=fuzz
case " $targets " in *" scene_load "*) preset=fuzz-loader ;; esac
tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
out=build/$preset
mkdir -p "$out/findings"
corpus() {  # target, then seed files
    local dir="$out/corpus/$1"
    shift
    mkdir -p "$dir"
    for seed in "$@"; do
        if [ -f "$seed" ]; then cp -n "$seed" "$dir/"; fi
    done
    echo "$dir"
}
# Seeds of the targets whose input starts with a size limit (two bytes, low byte first): each file with
# its own size as the limit, and with one byte less, so that both sides of the limit are explored.
limited_seeds() {  # target, then seed files
    local dir="$out/corpus/$1"
    shift
    mkdir -p "$dir"
    for seed in "$@"; do
        [ -f "$seed" ] || continue
        local size
        size=$(wc -c <"$seed")
        [ "$size" -le 65535 ] || continue
        for limit in "$size" $((size > 0 ? size - 1 : 0)); do
            local name="$dir/limit$limit-$(basename "$seed")"
            [ -f "$name" ] || { printf '%b' "$(printf '\\x%02x\\x%02x' $((limit & 255)) $((limit >> 8)))"; cat "$seed"; } >"$name"
        done
    done
    echo "$dir"
}
# Seeds of the whole-loader target: each shipped scene as it is, and each level and template as the one
# include of a small scene (the files of one input are separated by lines "#file", see fuzz/scene_load.cpp).
scene_seeds() {
    local dir="$out/corpus/scene_load"
    mkdir -p "$dir"
    cp -n assets/scenes/*.json "$dir/"
    local wrapper='{"dataAssets": ["data/game_main.json"], "objects": [{"include": "fuzz/1.json"}]}'
    for file in assets/levels/level?.json assets/templates/*.json assets/scenes/ui/*.json \
        tests/fixtures/spine/levels/*.json; do
        local seed
        seed="$dir/wrapped-$(basename "$(dirname "$file")")-$(basename "$file")"
        [ -f "$seed" ] || { printf '%s\n#file\n' "$wrapper"; cat "$file"; } >"$seed"
    done
    echo "$dir"
}
for target in $targets; do
    dict=()
    case "$target" in
        save_json) dir=$(corpus "$target" fuzz/seeds/save_json/* tests/fixtures/spine/data/*.json) dict=(-dict=fuzz/json.dict) ;;
        save_file) dir=$(limited_seeds "$target" fuzz/seeds/save_json/*) dict=(-dict=fuzz/json.dict) ;;
        cbor) dir=$(corpus "$target" fuzz/seeds/cbor/*) dict=(-dict=fuzz/json.dict) ;;
        wav) dir=$(corpus "$target" assets/sounds/*.wav fuzz/seeds/wav/*) ;;
        csv) dir=$(corpus "$target" assets/Localization/*.csv) ;;
        content_json)
            dir=$(corpus "$target" assets/scenes/*.json assets/levels/*.json assets/templates/*.json \
                assets/data/*.json assets/anim/*.json tests/fixtures/spine/levels/*.json)
            dict=(-dict=fuzz/json.dict)
            ;;
        markup) dir=$(corpus "$target" fuzz/seeds/markup/* assets/Localization/*.csv) dict=(-dict=fuzz/markup.dict) ;;
        input_script)
            dir=$(limited_seeds "$target" assets/levels/level1.solution.json assets/levels/level30.solution.json)
            dict=(-dict=fuzz/json.dict)
            ;;
        share_code) dir=$(corpus "$target" fuzz/seeds/share_code/*) ;;
        scene_load) dir=$(scene_seeds) dict=(-dict=fuzz/json.dict) ;;
        *) echo "unknown fuzz target $target" >&2; exit 2 ;;
    esac
    echo "fuzz_$target: $seconds s"
    log="$out/fuzz_$target.log"
    status=0
    "$out/fuzz/fuzz_$target" -max_total_time="$seconds" "${dict[@]}" -max_len=65536 \
        -artifact_prefix="$out/findings/$target-" -print_final_stats=1 "$dir" >"$log" 2>&1 || status=$?
    grep -E "^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)" "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz_$target found a problem: $log, input in $out/findings" >&2
        exit 1
    fi
done
