#!/usr/bin/env bash
# Stores the golden runs again (all, or the ones named): for a change meant to alter what the game
# does or shows. Each run plays twice and is stored only when both agree; the output says which runs
# changed, how many of their blocks and the first differing line, field by field, and which pictures.
# Review it, then commit tests/golden/expected/ with the change. The tests never call this.
#   bash scripts/bless-golden.sh [RUN...]     (BUILD_DIR: the build folder, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake --build "$build" -j 8 --target assets tumblewick-sim tumblewick-scores tw_png_pixels >/dev/null
python3 tests/golden/golden.py bless "$build" "$@"
git --no-pager diff --stat -- tests/golden/expected/ 2>/dev/null || true
