#!/usr/bin/env bash
# Cross-builds the libraries the Windows game needs (SDL2, SDL2_image, SDL2_mixer, libopenmpt, curl)
# from Debian's own source packages, once, into a cache outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/tumblewick/windows-deps/<versions + this script's hash>/
# The sources come through a private source list and apt state given on the command line (the
# machine's apt configuration is untouched); apt checks them against Debian's archive keyring.
# Prints the finished folder on its last line. TW_DEPS_JOBS sets the parallelism (default 12).
set -euo pipefail
cd "$(dirname "$0")/.."
SCRIPT="$PWD/scripts/windows-deps.sh"
TOOLCHAIN="$PWD/cmake/mingw-w64-x86_64.cmake"
JOBS="${TW_DEPS_JOBS:-12}"
HOST=x86_64-w64-mingw32
ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/tumblewick/windows-deps"
SOURCES=(libsdl2 libsdl2-image libsdl2-mixer libopenmpt curl)

APTDIR="$ROOT/apt"
mkdir -p "$APTDIR"/{state/lists/partial,cache/archives/partial,parts}
cat >"$APTDIR/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
APT=(-o "Dir::Etc::SourceList=$APTDIR/sources.list" -o "Dir::Etc::SourceParts=$APTDIR/parts"
  -o "Dir::State=$APTDIR/state" -o "Dir::Cache=$APTDIR/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
# The index is refreshed at most once a day.
if [ -z "$(find "$APTDIR/state/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit)" ]; then
  apt-get "${APT[@]}" update -qq >&2
fi

versions=()
for s in "${SOURCES[@]}"; do
  v=$(apt-cache "${APT[@]}" showsrc --only-source "$s" | awk '/^Version:/ {print $2}' | sort -V | tail -1)
  [ -n "$v" ] || { echo "windows-deps: no source package $s" >&2; exit 1; }
  versions+=("$s=$v")
done
key=$( (printf '%s\n' "${versions[@]}"; cat "$SCRIPT" "$TOOLCHAIN"; ${HOST}-g++-posix --version | head -1) |
  sha256sum | cut -c1-16)
OUT="$ROOT/$key"
if [ -f "$OUT/complete" ]; then
  echo "windows-deps: cached ${versions[*]}" >&2
  echo "$OUT"
  exit 0
fi

echo "windows-deps: building ${versions[*]} into $OUT" >&2
WORK="$ROOT/$key.work.$$"
PREFIX="$WORK/prefix"
rm -rf "$WORK"
mkdir -p "$WORK/src" "$PREFIX"
trap 'rm -rf "$WORK"' EXIT
started=$(date +%s)

(cd "$WORK/src" && for s in "${SOURCES[@]}"; do
  # A source package whose signature does not check out is refused by apt (and then by dpkg-source).
  apt-get "${APT[@]}" source -qq --only-source "$s" >"$s.log" 2>&1 &
done && wait) || { cat "$WORK/src/"*.log >&2; exit 1; }
srcdir() { find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

CMAKE=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DTW_WINDOWS_DEPS="$PREFIX"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=ON
  -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
step() {  # name, then the commands; output goes to a log that is shown on failure
  local name=$1 log="$WORK/$1.log"
  shift
  local t0=$(date +%s)
  if ! "$@" >"$log" 2>&1; then
    tail -60 "$log" >&2
    echo "windows-deps: $name failed" >&2
    return 1
  fi
  echo "windows-deps: $name built in $(($(date +%s) - t0)) s" >&2
}

build_sdl2() {
  "${CMAKE[@]}" -S "$(srcdir libsdl2)" -B "$WORK/b-sdl2" -DSDL_STATIC=OFF -DSDL_SHARED=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_INSTALL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
  cmake --build "$WORK/b-sdl2" -j "$JOBS"
  cmake --install "$WORK/b-sdl2"
}
# PNG through SDL2_image's own built-in decoder (stb_image), so no libpng or zlib is needed.
build_image() {
  "${CMAKE[@]}" -S "$(srcdir libsdl2-image)" -B "$WORK/b-image" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
  cmake --build "$WORK/b-image" -j "$JOBS"
  cmake --install "$WORK/b-image"
}
build_mixer() {
  "${CMAKE[@]}" -S "$(srcdir libsdl2-mixer)" -B "$WORK/b-mixer" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_SAMPLES=OFF
  cmake --build "$WORK/b-mixer" -j "$JOBS"
  cmake --install "$WORK/b-mixer"
}
build_openmpt() {
  local src
  src=$(srcdir libopenmpt)
  mkdir -p "$WORK/b-openmpt"
  cd "$WORK/b-openmpt"
  "$src/configure" --host=$HOST --prefix="$PREFIX" --disable-static --enable-shared \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac \
    CC=$HOST-gcc-posix CXX=$HOST-g++-posix CFLAGS=-O2 CXXFLAGS=-O2
  make -j "$JOBS"
  make install
}
# HTTP(S) only, over Windows' own TLS (Schannel); no tool, no manual, no optional libraries.
build_curl() {
  "${CMAKE[@]}" -S "$(srcdir curl)" -B "$WORK/b-curl" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
    -DHTTP_ONLY=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DBUILD_LIBCURL_DOCS=OFF \
    -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_USE_LIBPSL=OFF -DCURL_DISABLE_LDAP=ON -DENABLE_UNIX_SOCKETS=OFF -DCURL_CA_PATH=none \
    -DCURL_CA_BUNDLE=none
  cmake --build "$WORK/b-curl" -j "$JOBS"
  cmake --install "$WORK/b-curl"
}

# SDL2, libopenmpt and curl side by side; the SDL2 add-ons once SDL2 is there.
(step sdl2 build_sdl2 && (step sdl2-image build_image & p=$!; step sdl2-mixer build_mixer; m=$?; wait $p && [ $m = 0 ])) &
a=$!
step libopenmpt build_openmpt &
b=$!
step curl build_curl &
c=$!
ok=0
wait $a || ok=1
wait $b || ok=1
wait $c || ok=1
[ $ok = 0 ] || exit 1

# The run-time parts of the compiler's own libraries, shipped beside the game's DLLs.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$($HOST-g++-posix -print-file-name=$dll)" "$PREFIX/bin/"
done
printf '%s\n' "${versions[@]}" >"$PREFIX/versions.txt"
# The libraries were installed under the work folder: their pkg-config and CMake files name it.
grep -rlF "$PREFIX" "$PREFIX/lib" "$PREFIX/bin" 2>/dev/null | grep -v '\.\(dll\|a\)$' |
  xargs -r sed -i "s#$PREFIX#$OUT#g"
rm -rf "$OUT"
mv "$PREFIX" "$OUT"
touch "$OUT/complete"
echo "windows-deps: built in $(($(date +%s) - started)) s" >&2
echo "$OUT"
