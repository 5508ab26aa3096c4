#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game, the simulator and the assets (no
# tests, benchmarks or score server: those come with scripts/test.sh), and starts the game from its
# folder. BUILD_DIR picks the build folder (default build/), TW_JOBS the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --game
BUILD_DIR="${BUILD_DIR:-build}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# A build folder the test command configured keeps its options; a new one gets only the game.
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_TESTS=OFF -DTW_BENCH=OFF \
    -DTW_SERVER=OFF ${TW_CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR" -j "${TW_JOBS:-$(nproc)}" --target tumblewick tumblewick-sim assets
exec "./$BUILD_DIR/game/tumblewick" "$@"
