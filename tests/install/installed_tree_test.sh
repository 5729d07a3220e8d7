#!/usr/bin/env bash
# The installed tree on its own: installed into a staging DESTDIR under a prefix other than the
# configured one, moved to a folder outside the build, and then
#   run       run from there with the checkout's data (and the configured prefix's) out of reach;
#   validate  its desktop entry, metainfo, icons and man pages checked as the desktop sees them.
#
#   installed_tree_test.sh run|validate CMAKE BUILD_DIR VERSION [HIDDEN_DIR...]
set -euo pipefail

step=$1 cmake=$2 build=$3 version=$4
shift 4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/orrery-installed-XXXXXX")
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/stage "$cmake" --install "$build" --prefix /opt/orrery >"$work/install.log"
tree=$work/moved
mv "$work/stage/opt/orrery" "$tree"

case $step in
run)
    # A private mount namespace in which every other place the programs could take data from is an
    # empty folder: only the moved tree's own data is left.
    unshare_args=(--mount)
    if [ "$(id -u)" -ne 0 ]; then unshare_args=(--user --map-root-user --mount); fi
    if ! unshare "${unshare_args[@]}" true 2>/dev/null; then
        echo "SKIP: no private mount namespace here (unshare ${unshare_args[*]})"
        exit 77
    fi
    mkdir -p "$work/empty" "$work/saves" "$work/sim-saves"
    unshare "${unshare_args[@]}" bash -euo pipefail -c '
        tree=$1 work=$2 version=$3
        shift 3
        fail() { echo "FAIL: $*" >&2; exit 1; }
        for hidden in "$@"; do
            if [ -d "$hidden" ]; then mount --bind "$work/empty" "$hidden"; fi
            if [ -e "$hidden/scenes/game.json" ]; then fail "$hidden is still in reach"; fi
        done

        [ "$("$tree/bin/orrery" --version)" = "orrery $version" ] || fail "orrery --version"
        [ "$("$tree/bin/orrery-sim" --version)" = "orrery-sim $version" ] || fail "orrery-sim --version"

        "$tree/bin/orrery" --screenshot "$work/shot.png" --frames 30 --save-dir "$work/saves" \
            >"$work/orrery.log" 2>&1 || { cat "$work/orrery.log"; fail "the moved orrery"; }
        file "$work/shot.png" | grep -q "PNG image data, 540 x 960" || fail "no 540 x 960 screenshot"

        "$tree/bin/orrery-sim" --autoplay --until win --save-dir "$work/sim-saves" \
            --trace "$work/trace.jsonl" >"$work/sim.log" 2>&1 || { cat "$work/sim.log"; fail "the moved orrery-sim"; }
        grep -q "\"levels_won\":1" "$work/trace.jsonl" || fail "orrery-sim won no level"

        # Without its data the tree says where it looked instead of running on anything else.
        mv "$tree/share/orrery" "$tree/share/orrery.away"
        status=0
        "$tree/bin/orrery-sim" --until win >"$work/nodata.log" 2>&1 || status=$?
        [ "$status" -eq 2 ] || { cat "$work/nodata.log"; fail "orrery-sim without data: exit $status, not 2"; }
        grep -qF "no game data found (looked in $(realpath "$tree")/share/orrery" "$work/nodata.log" ||
            { cat "$work/nodata.log"; fail "orrery-sim without data does not say where it looked"; }
        echo "the moved tree runs on its own data"
    ' bash "$tree" "$work" "$version" "$@"
    ;;

validate)
    desktop=$(find "$tree/share/applications" -name '*.desktop')
    metainfo=$(find "$tree/share/metainfo" -name '*.metainfo.xml')
    [ -n "$desktop" ] && [ -n "$metainfo" ] || fail "no desktop entry or metainfo installed"
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
    id=$(basename "$desktop" .desktop)
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon than $id"
    grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
    for size in 16 22 24 32 48 64 128 256 512; do
        icon=$tree/share/icons/hicolor/${size}x${size}/apps/$id.png
        file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "$icon"
    done
    for page in orrery orrery-sim; do
        gzip -t "$tree/share/man/man6/$page.6.gz" || fail "the man page of $page"
    done
    echo "desktop entry, metainfo, icons and man pages are valid"
    ;;

*)
    fail "unknown step $step"
    ;;
esac
