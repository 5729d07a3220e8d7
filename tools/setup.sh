#!/usr/bin/env bash
# Installs every Debian package Orrery needs to build, test and run (with --package: and to package).
# Quiet and quick when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format clang-tidy
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbullet-dev libbox2d-dev libglm-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  fonts-dejavu-core
  desktop-file-utils appstream
  clang libclang-rt-14-dev
)
# tools/package.sh also needs the Debian packaging tools.
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev file lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done" >&2
