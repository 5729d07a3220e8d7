#!/usr/bin/env bash
# The whole crash campaign on the saves: the game plays level after level from a fresh save folder and is
# killed (SIGKILL) right after its 1st, 2nd, ... KILLS-th write of saves.txt; every kill must leave a save
# that reads and records no level as won without the next one unlocked. CI runs the first 12 kills as
# part of the play tests (WinKill); this runs KILLS of them (default 60) on the test build.
#
#   tools/kill-campaign.sh        # 60 kills, about 15 s
#   tools/kill-campaign.sh 120
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-60}"
cmake --build --preset test -j 6 --target orrery-play-tests >/dev/null
ORRERY_WIN_KILLS="$kills" build/test/tests/orrery-play-tests --gtest_filter='WinKill.*'
