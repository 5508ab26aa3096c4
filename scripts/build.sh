#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is build/game).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
# Objects compiled in another checkout of the project are reused by ccache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Everything, also in a folder the Play command (scripts/run.sh) configured for the game alone.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_TESTS=ON -DTW_SERVER=ON -DTW_BENCH=ON \
  ${TW_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
