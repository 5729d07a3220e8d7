#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan + UBSan; a few seconds, only the
# readers are compiled) and runs each for SECONDS (default 5) from seed corpora taken from fuzz/seeds,
# assets/ and tests/. A finding stops the run with the crashing input saved under build/fuzz/findings.
#
#   tools/fuzz.sh            # the short run CI does
#   tools/fuzz.sh 300        # a long run: five minutes a target
#   ORRERY_FUZZ_TARGETS="cbor wav" tools/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
tools/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
out=build/fuzz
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
for target in ${ORRERY_FUZZ_TARGETS:-save_json cbor wav csv content_json}; do
    dict=()
    case "$target" in
        save_json) dir=$(corpus "$target" fuzz/seeds/save_json/* tests/fixtures/spine/data/*.json) dict=(-dict=fuzz/json.dict) ;;
        cbor) dir=$(corpus "$target" fuzz/seeds/cbor/*) dict=(-dict=fuzz/json.dict) ;;
        wav) dir=$(corpus "$target" assets/sounds/*.wav) ;;
        csv) dir=$(corpus "$target" assets/Localization/*.csv) ;;
        content_json)
            dir=$(corpus "$target" assets/scenes/*.json assets/levels/*.json assets/templates/*.json \
                assets/data/*.json assets/anim/*.json tests/fixtures/spine/levels/*.json)
            dict=(-dict=fuzz/json.dict)
            ;;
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
