#!/usr/bin/env bash
# Makes COUNT levels with the level generator (orrery-sim --generate, seeds 1..COUNT, the difficulty asked
# going round 2, 3, ... 10) and plays each in the game with its solution on time and with every drag 1.0 s
# and 2.0 s late (orrery-sim --level FILE --check). Prints a line per level, then the levels the game did
# not win within their stars, the generator's median and worst time a level, and the mean difficulty
# measured for each difficulty asked. Not part of the test suite (about 6 minutes for 200 on 6 cores);
# the play tests make and play a small sample.
#   tools/generated-levels.sh [COUNT (200)] [JOBS (4)]
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-200}"
jobs="${2:-4}"
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target orrery-sim >/dev/null
sim="$PWD/build/release/apps/orrery-sim/orrery-sim"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for seed in $(seq 1 "$count"); do
  asked=$((2 + seed % 9))
  level="$out/level$seed.json"
  "$sim" --generate "$seed" --difficulty "$asked" --out "$level" >"$out/made.txt" 2>"$out/time.txt"
  score=$(sed -n 's/.* score \([0-9.]*\),.*/\1/p' "$out/made.txt")
  ms=$(sed -n 's/.*generated in \([0-9]*\) ms.*/\1/p' "$out/time.txt")
  if "$sim" --level "$level" --check --jobs "$jobs" >"$out/check.txt" 2>&1; then won=won; else won=LOST; fi
  echo "seed $seed: asked $asked, measured $score, made in $ms ms, $won"
done | tee "$out/levels.txt"
grep -q ' LOST$' "$out/levels.txt" && echo "not won in the game: $(grep ' LOST$' "$out/levels.txt" | cut -d: -f1 | tr '\n' ' ')" ||
  echo "every level won in the game"
sed -n 's/.*made in \([0-9]*\) ms.*/\1/p' "$out/levels.txt" | sort -n | awk '
  { ms[NR] = $1 }
  END { median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
        printf "made in %s ms at the median, %s ms at worst (%d levels)\n", median, ms[NR], NR }'
awk '{ sub(",", "", $4); sub(",", "", $6); sum[$4] += $6; n[$4]++ }
  END { for (d = 2; d <= 10; d++) if (n[d]) printf "asked %d: measured %.2f on average (%d levels)\n", d, sum[d] / n[d], n[d] }' \
  "$out/levels.txt"
