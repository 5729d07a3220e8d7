#!/usr/bin/env bash
# Builds the web build's libraries for wasm (SDL2, Bullet, Box2D, SDL2_mixer with WAV only, freetype,
# SDL2_ttf, stb) from Debian's source packages, into build/web-deps/<key>/, where <key> names the
# versions and this script's own hash, so a rebuild with the same versions reuses the first build.
# Sources come through a deb-src entry kept under build/web-deps/apt (the system's apt configuration
# is not touched). With ORRERY_WEB_CACHE (default ~/.cache/orrery) set to a writable folder, a
# finished prefix is also kept there as a tarball; that only saves time, the build never needs it.
#
#   tools/web/deps.sh                      prints the prefix on its last line (also build/web-deps/current)
#   tools/web/deps.sh --write-sdl2-checks  also writes SDL2's configure results for a new version
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
write_checks=0
[ "${1:-}" = "--write-sdl2-checks" ] && write_checks=1
jobs="${ORRERY_WEB_JOBS:-$(nproc)}"

# Source package versions (the archive is a fixed snapshot).
versions=(
  "libsdl2=2.26.5+dfsg-1"
  "bullet=3.24+dfsg-2"
  "box2d=2.4.1-3"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-ttf=2.20.1+dfsg-2"
)
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
sdl2_upstream="${versions[0]#*=}"
sdl2_upstream="${sdl2_upstream%%+*}"
# SDL2's configure checks, recorded once: each is a try-compile under emcc, minutes in all on two cores.
sdl2_checks="$root/tools/web/sdl2-${sdl2_upstream}-emscripten-${emscripten_version%%~*}.checks.cmake"
key="$( (printf '%s\n' "${versions[@]}" "$emscripten_version"; cat "$0" "$root/tools/web/stb.c"
  [ -f "$sdl2_checks" ] && cat "$sdl2_checks") | sha256sum | cut -c1-12)"
work="$root/build/web-deps"
prefix="$work/$key"
if [ -f "$prefix/.done" ] && [ $write_checks -eq 0 ]; then
  ln -sfn "$key" "$work/current"
  echo "$prefix"
  exit 0
fi

cache="${ORRERY_WEB_CACHE:-${HOME:-/nonexistent}/.cache/orrery}"
if [ -f "$cache/web-deps-$key.tar.gz" ] && [ $write_checks -eq 0 ]; then
  mkdir -p "$prefix"
  if tar -xzf "$cache/web-deps-$key.tar.gz" -C "$prefix" 2>/dev/null && [ -f "$prefix/.done" ]; then
    echo "web deps: taken from $cache/web-deps-$key.tar.gz" >&2
    ln -sfn "$key" "$work/current"
    echo "$prefix"
    exit 0
  fi
  echo "web deps: $cache/web-deps-$key.tar.gz is unreadable, building anew" >&2
  rm -rf "$prefix"
fi

export NODE_PATH=/usr/share/nodejs
log="$work/build-$key.log"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
: >"$log"
fail() {
  echo "web deps: $1 failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

# deb-src entry of our own: the same archive as the system's binary packages.
uri="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)"
uri="${uri:-http://deb.debian.org/debian}"
cat >"$work/apt/src.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm bookworm-security bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
if [ "$uri" != "${uri%/debian}" ]; then
  # the security suite lives beside the main archive
  sed -i "s|^Suites: .*|Suites: bookworm bookworm-updates|" "$work/apt/src.sources"
  cat >>"$work/apt/src.sources" <<SRC

Types: deb-src
URIs: ${uri%/debian}/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1)

# Fetches and unpacks one source package (with Debian's patches) once; prints its folder.
source_dir() {
  local want="$1" name="${1%%=*}" version="${1#*=}"
  local dir="$work/src/${name}_${version}"
  if [ ! -f "$dir/.unpacked" ]; then
    local upstream="${version#*:}"
    if ! ls "$work/src/${name}_${upstream}.dsc" >/dev/null 2>&1; then
      if [ ! -f "$work/apt/lists/.updated" ]; then
        apt-get "${apt_opts[@]}" update -qq >>"$log" 2>&1 || fail "apt-get update (deb-src)"
        touch "$work/apt/lists/.updated"
      fi
      (cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only -qq "$want") >>"$log" 2>&1 ||
        fail "apt-get source $want"
    fi
    rm -rf "$dir"
    # apt-get source checked every file against the signed Sources index, so dpkg-source need not
    # check the .dsc's own signature (whose key is not on the machine).
    (cd "$work/src" && dpkg-source --no-check -x "${name}_${upstream}.dsc" "$dir") >>"$log" 2>&1 ||
      fail "dpkg-source -x $want"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# emcmake cmake with the shared flags; $1 = name, $2 = source, rest = options.
build() {
  local name="$1" src="$2"
  shift 2
  local start=$SECONDS
  local bdir="$work/obj-$key/$name"
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >>"$log" 2>&1 || fail "configuring $name"
  cmake --build "$bdir" -j "$jobs" >>"$log" 2>&1 || fail "building $name"
  cmake --install "$bdir" >>"$log" 2>&1 || fail "installing $name"
  echo "web deps: $name $((SECONDS - start)) s" >&2
}

rm -rf "$prefix"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
echo "web deps: building for wasm into $prefix (log: $log)" >&2

# Libraries off the frame's hot path (window and events, fonts drawn once into an atlas, the mixer's
# callback) are built for size; the physics keeps CMake's Release optimisation.
small=(-DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG")

sdl2_seed=()
if [ -f "$sdl2_checks" ] && [ $write_checks -eq 0 ]; then
  sdl2_seed=(-C "$sdl2_checks")
fi
build SDL2 "$(source_dir "${versions[0]}")" "${sdl2_seed[@]}" "${small[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
if [ $write_checks -eq 1 ]; then
  {
    echo "# SDL2 ${sdl2_upstream}'s configure results under Debian's emscripten ${emscripten_version}: the"
    echo "# cache entries of its checks, so configure skips ~160 try-compiles. Written by"
    echo "# tools/web/deps.sh --write-sdl2-checks; used only with the versions in its name."
    grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$work/obj-$key/SDL2/CMakeCache.txt" |
      grep -vE '^(CMAKE_|_|FIND_PACKAGE)' |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$sdl2_checks"
  echo "web deps: wrote $sdl2_checks" >&2
fi

build Bullet "$(source_dir "${versions[1]}")" -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DUSE_OPENVR=OFF

build Box2D "$(source_dir "${versions[2]}")" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

build SDL2_mixer "$(source_dir "${versions[3]}")" "${small[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# FreeType with the modules a TrueType font needs: the drivers of the other formats (CFF, Type 1, PCF,
# BDF, ...) and the SDF renderers were a sixth of the game's code. FreeType reads the list of modules
# from the header FT_CONFIG_MODULES_H names.
ft_modules="$work/obj-$key/freetype-modules"
mkdir -p "$ft_modules"
cat >"$ft_modules/orrery-modules.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
echo '#define FT_CONFIG_MODULES_H "orrery-modules.h"' >"$ft_modules/use-modules.h"
build freetype "$(source_dir "${versions[4]}")" -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
  -DCMAKE_C_FLAGS="-I$ft_modules -include $ft_modules/use-modules.h" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
  -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

build SDL2_ttf "$(source_dir "${versions[5]}")" "${small[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The static-only installs export only the -static targets; the plain names are what users link.
for lib in SDL2_mixer SDL2_ttf; do
  cat >>"$prefix/lib/cmake/$lib/${lib}Config.cmake" <<CFG

# added by tools/web/deps.sh: the plain target name over the static library
if(TARGET $lib::$lib-static AND NOT TARGET $lib::$lib)
  add_library($lib::$lib INTERFACE IMPORTED)
  set_target_properties($lib::$lib PROPERTIES INTERFACE_LINK_LIBRARIES "$lib::$lib-static")
endif()
CFG
done

# stb: Debian's headers with the implementations compiled into a wasm archive.
mkdir -p "$prefix/include/stb" "$work/obj-$key/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
  "$prefix/include/stb/"
emcc -O2 -I"$prefix/include/stb" -c "$root/tools/web/stb.c" -o "$work/obj-$key/stb/stb.o" >>"$log" 2>&1 ||
  fail "compiling stb"
emar rcs "$prefix/lib/libstb.a" "$work/obj-$key/stb/stb.o" >>"$log" 2>&1 || fail "archiving stb"
cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: stb image, image writer and TrueType, compiled for wasm
Version: 0.0
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
PC

# glm and nlohmann-json are header-only: Debian's headers, in the prefix, so /usr/include (native C
# headers) never joins the web build's include path.
cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
json_version="${json_version%%-*}"
for package in glm nlohmann_json; do
  mkdir -p "$prefix/lib/cmake/$package"
  cat >"$prefix/lib/cmake/$package/${package}Config.cmake" <<CFG
# written by tools/web/deps.sh: the header-only library staged in this prefix
if(NOT TARGET $package::$package)
  add_library($package::$package INTERFACE IMPORTED)
  set_target_properties($package::$package PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CFG
done
cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CFG
set(PACKAGE_VERSION "$json_version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CFG

# The prefix must work from any folder: a cached tarball is unpacked into another clone's build/.
# The configs the libraries install name it by its path; they name it relative to themselves instead.
sed -i "s|^prefix=$prefix\$|prefix=\${pcfiledir}/../..|" "$prefix"/lib/pkgconfig/*.pc
grep -rlIF "$prefix" "$prefix/lib/cmake" | while read -r file; do
  sed -i "s|$prefix|\${CMAKE_CURRENT_LIST_DIR}/../../..|g" "$file"
done
if left="$(grep -rlIF "$prefix" "$prefix")"; then
  echo "web deps: these files still name $prefix, so a copy elsewhere would break:" >&2
  echo "$left" >&2
  exit 1
fi

rm -rf "$work/obj-$key"
touch "$prefix/.done"
ln -sfn "$key" "$work/current"
if mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
  tar -czf "$cache/web-deps-$key.tar.gz.part" -C "$prefix" . 2>/dev/null &&
    mv "$cache/web-deps-$key.tar.gz.part" "$cache/web-deps-$key.tar.gz" ||
    rm -f "$cache/web-deps-$key.tar.gz.part"
fi
echo "$prefix"
