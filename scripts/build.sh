#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is build/game).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TW_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$(nproc)"
