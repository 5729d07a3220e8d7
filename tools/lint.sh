#!/usr/bin/env bash
# Style and static checks: clang-format over every C++ file, clang-tidy over the files this branch
# changes (against main) plus a fixed set that covers each module. Needs the test build's
# compile_commands.json (tools/test.sh configures it first).
# ORRERY_TIDY_ALL=1 runs clang-tidy over every source file instead (slow: about 9 s of CPU per file).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/test}

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

fixed=(
  src/engine/core/Object.cpp
  src/engine/framework/UpdateEngine.cpp
  src/game/ui/MonoUI.cpp
  src/backends/headless/HeadlessPlatform.cpp
  apps/orrery-sim/main.cpp
)
if [ "${ORRERY_TIDY_ALL:-0}" = 1 ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'apps/*.cpp' 'tests/*.cpp')
else
  base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || true)
  changed=()
  if [ -n "$base" ]; then
    mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'apps/*.cpp' 'tests/*.cpp')
  fi
  mapfile -t files < <(printf '%s\n' "${fixed[@]}" "${changed[@]}" | grep -v '^$' | sort -u)
fi
# Only files the build compiles: the web app's sources are not in the test build and have no flags there.
existing=()
for f in "${files[@]}"; do
  [ -f "$f" ] && grep -qF "\"file\": \"$PWD/$f\"" "$build_dir/compile_commands.json" && existing+=("$f")
done
[ ${#existing[@]} -eq 0 ] && exit 0
echo "lint: clang-tidy over ${#existing[@]} files" >&2
printf '%s\0' "${existing[@]}" |
  xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option 2>/dev/null
