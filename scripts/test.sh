#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
TW_CMAKE_ARGS="-DTW_WERROR=ON ${TW_CMAKE_ARGS:-}" bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
