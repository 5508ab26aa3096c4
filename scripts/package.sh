#!/usr/bin/env bash
# Builds the game and makes the Debian package build/tumblewick_VERSION_ARCH.deb (installs under
# /usr: bin/tumblewick, share/tumblewick/, the desktop entry, icons, AppStream file and man page).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR"
ls "$BUILD_DIR"/tumblewick_*.deb
