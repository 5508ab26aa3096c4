#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when they are missing.
#   scripts/install-deps.sh [--game | --windows]
# --game: only what building and running the game, the simulator and the assets need (the Play
# command). --windows: what the Windows cross build, its packages and its Wine tests need besides
# (scripts/windows.sh). Non-interactive and idempotent.
set -euo pipefail

GAME_PACKAGES=(
  build-essential cmake pkg-config ninja-build ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libopenmpt-dev libcurl4-openssl-dev
  # loaded by the game at run time rather than linked (also pulled in by their -dev packages)
  libsdl2-mixer-2.0-0 libcurl4
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  # msgfmt compiles the translation catalogues at build time; xgettext and msgcmp check them
  gettext
)
PACKAGES=(
  "${GAME_PACKAGES[@]}" clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev libxmp-dev
  libmicrohttpd-dev
  # xmllint reads the score server's Atom feed in its tests
  libxml2-utils
  libpq-dev postgresql
  xvfb xauth
  # the real game's window tests: a window manager, and what drives and inspects it
  openbox xdotool wmctrl x11-utils x11-xkb-utils
  desktop-file-utils appstream dpkg-dev file
  # the Debian packages (scripts/package.sh)
  debhelper lintian
  clang libclang-rt-14-dev
)

WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  cmake ninja-build pkg-config ccache dpkg-dev debian-archive-keyring gpgv
  wine64 wine nsis zip unzip xvfb xauth
)

case "${1:-}" in
  --game) PACKAGES=("${GAME_PACKAGES[@]}") ;;
  --windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
