#!/usr/bin/env bash
# Style and static checks: clang-format over every C++ file, then clang-tidy (tools/tidy.py) over what
# this branch and the last commits changed plus a rotating slice of every file, or with --all (or
# ORRERY_TIDY_ALL=1) over every file. Needs the test build's compile_commands.json (tools/test.sh
# configures it first).
#   tools/lint.sh [BUILD_DIR] [--all] [--jobs N] [--list]     BUILD_DIR defaults to build/test
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build/test
tidy=()
[ "${ORRERY_TIDY_ALL:-0}" = 1 ] && tidy=(--all)
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) tidy+=("$1" "${2:?--jobs needs a number}"); shift ;;
    -*) tidy+=("$1") ;;
    *) build_dir=$1 ;;
  esac
  shift
done

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
exec python3 tools/tidy.py "$build_dir" "${tidy[@]}"
