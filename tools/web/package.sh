#!/usr/bin/env bash
# Builds the web site (tools/web/build.sh) and zips it for any static file host:
# build/<preset>/orrery-web-<version>.zip holds the site folder's files at its top (the page, script,
# wasm, data, manifest, icons and service worker, each beside its precompressed .br and .gz).
#   tools/web/package.sh [PRESET] [--no-build]     PRESET: web (default) or web-test; --no-build zips
#                                                  the site as it is (the tests, after their build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
preset="${1:-web}"
if [ "${2:-}" != "--no-build" ]; then
  tools/web/build.sh "$preset" >/dev/null
elif [ ! -f "build/$preset/site/index.html" ]; then
  echo "web package: build/$preset/site is not built (tools/web/build.sh $preset)" >&2
  exit 1
fi
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build/$preset/CMakeCache.txt")"
zip="build/$preset/orrery-web-${version:?no project version in build/$preset/CMakeCache.txt}.zip"
# The same site makes the same zip: entries sorted, one fixed date.
python3 - "build/$preset/site" "$zip" <<'PY'
import os, sys, zipfile
site, out = sys.argv[1:]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(os.listdir(site)):
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.external_attr = 0o644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(site, name), "rb") as f:
            z.writestr(info, f.read())
os.replace(out + ".part", out)
PY
echo "web package: $zip ($(du -h "$zip" | cut -f1)); publish its files at the top of any static host"
