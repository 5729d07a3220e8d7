#!/usr/bin/env bash
# Builds the Debian package and a .tar.gz of the installed tree into build/package/ and checks the
# package with lintian (fails on errors, prints the warnings). Compiler and linker flags are the
# distribution's own (dpkg-buildflags, all hardening on).
#
#   tools/package.sh          then: sudo apt-get install ./build/package/orrery_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f build/package/orrery_*.deb build/package/orrery-*.tar.gz
(cd build/package && cpack -G "DEB;TGZ")
deb=$(ls build/package/orrery_*.deb)
lintian --fail-on error "$deb"
echo "package: $deb and $(ls build/package/orrery-*.tar.gz)"
