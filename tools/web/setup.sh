#!/usr/bin/env bash
# Installs what the web build and its browser tests need: Debian's emscripten, the three browser
# engines (chromium; firefox-esr; WebKitGTK's MiniBrowser with its WebKitWebDriver), Xvfb for the two
# that draw WebGL only on a display, the tools to unpack source packages, fontTools (the fonts cut to
# the game's characters) and brotli and zopfli (the site's precompressed files) (apt); puppeteer-core
# and selenium-webdriver (npm, into build/web-tools). Quiet and quick when everything is already present.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

packages=(emscripten chromium dpkg-dev xz-utils python3-fonttools python3-brotli zopfli)
# The other two engines of the smoke tests: a machine whose archive lacks them still builds and tests
# the rest (their tests say they are skipped).
engines=(firefox-esr webkit2gtk-driver xvfb)
absent() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(absent "${packages[@]}")
mapfile -t missing_engines < <(absent "${engines[@]}")
# node and npm may come from elsewhere than Debian; Debian's serve when there are none
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_engines[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  apt=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update -qq >/dev/null
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web setup: installing ${missing[*]}" >&2
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  if [ ${#missing_engines[@]} -gt 0 ]; then
    echo "web setup: installing ${missing_engines[*]}" >&2
    "${apt[@]}" install -y -qq --no-install-recommends "${missing_engines[@]}" >/dev/null ||
      echo "web setup: could not install ${missing_engines[*]}; the smoke tests in those browsers are skipped" >&2
  fi
fi

tools="$root/build/web-tools"
if [ ! -f "$tools/node_modules/puppeteer-core/package.json" ] ||
   [ ! -f "$tools/node_modules/selenium-webdriver/package.json" ] ||
   ! cmp -s "$root/tools/web/package.json" "$tools/package.json"; then
  echo "web setup: installing puppeteer-core and selenium-webdriver into $tools" >&2
  mkdir -p "$tools"
  cp "$root/tools/web/package.json" "$tools/package.json"
  (cd "$tools" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
