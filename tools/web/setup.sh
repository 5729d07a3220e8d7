#!/usr/bin/env bash
# Installs what the web build and its browser tests need: Debian's emscripten, chromium, the tools to
# unpack source packages, fontTools (the fonts cut to the game's characters) and brotli and zopfli (the
# site's precompressed files) from apt, and puppeteer-core (npm, into build/web-tools). Quiet and
# quick when everything is already present.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

packages=(emscripten chromium dpkg-dev xz-utils python3-fonttools python3-brotli zopfli)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# node and npm may come from elsewhere than Debian; Debian's serve when there are none
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web setup: installing ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

tools="$root/build/web-tools"
if [ ! -f "$tools/node_modules/puppeteer-core/package.json" ] ||
   ! cmp -s "$root/tools/web/package.json" "$tools/package.json"; then
  echo "web setup: installing puppeteer-core into $tools" >&2
  mkdir -p "$tools"
  cp "$root/tools/web/package.json" "$tools/package.json"
  (cd "$tools" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
