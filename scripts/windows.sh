#!/usr/bin/env bash
# Builds the Windows game into build-windows/: the game folder build-windows/game/ (tumblewick.exe,
# tumblewick-sim.exe, the DLLs and the data made by the Linux asset generator), the portable zip
# build-windows/tumblewick-VERSION-win64.zip and the installer build-windows/tumblewick-VERSION-setup.exe.
# The libraries come from scripts/windows-deps.sh (cross-built once, then cached).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${WINDOWS_BUILD_DIR:-build-windows}"
bash scripts/install-deps.sh
bash scripts/install-deps.sh --windows
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The data and the icons, from a native build of the asset generator only.
mkdir -p "$OUT"
cmake -S . -B "$OUT/host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=OFF >"$OUT/host-configure.log" 2>&1 ||
  { cat "$OUT/host-configure.log"; exit 1; }
cmake --build "$OUT/host" --target assets tumblewick-sim tumblewick-scores -j "${TW_JOBS:-$(nproc)}"

DEPS=$(bash scripts/windows-deps.sh | tail -1)
cmake -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTW_WINDOWS_DEPS="$DEPS" \
  -DTW_WERROR=ON -DTW_HOST_GAME_DIR="$PWD/$OUT/host/game" -DTW_HOST_ICON_DIR="$PWD/$OUT/host/icons" ${TW_WINDOWS_CMAKE_ARGS:-}
cmake --build "$OUT" -j "${TW_JOBS:-$(nproc)}"
cmake --build "$OUT" --target packages
