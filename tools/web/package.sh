#!/usr/bin/env bash
# Builds the web site (tools/web/build.sh) and zips it for any static file host:
# build/<preset>/orrery-web-<version>.zip holds the site folder's files at its top (the page, script,
# wasm, data, manifest, icons and service worker, each beside its precompressed .br and .gz).
#   tools/web/package.sh [PRESET]     PRESET: web (default) or web-test
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
preset="${1:-web}"
tools/web/build.sh "$preset" >/dev/null
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build/$preset/CMakeCache.txt")"
zip="build/$preset/orrery-web-${version:?no project version in build/$preset/CMakeCache.txt}.zip"
python3 tools/web/zip_site.py "build/$preset/site" "$zip"
echo "web package: $zip ($(du -h "$zip" | cut -f1)); publish its files at the top of any static host"
