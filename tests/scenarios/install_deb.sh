#!/usr/bin/env bash
# cpack makes tumblewick_VERSION_ARCH.deb with the install layout and the run-time libraries found
# by the shared-library scan in its dependency line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin=$2

cpack -G DEB --config "$bin/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 5 "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$bin/CPackConfig.cmake")
deb="$work/pkg/tumblewick_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/pkg")"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for file in ./usr/bin/tumblewick ./usr/share/tumblewick/data/sprite.x ./usr/share/tumblewick/sound/1.xm \
  ./usr/share/tumblewick/wdata/config.ini ./usr/share/applications/tumblewick.desktop \
  ./usr/share/icons/hicolor/48x48/apps/tumblewick.png ./usr/share/icons/hicolor/256x256/apps/tumblewick.png \
  ./usr/share/metainfo/io.github.tumblewick.tumblewick.metainfo.xml ./usr/share/man/man6/tumblewick.6; do
  grep -qx -- "$file" "$work/files" || fail "the package lacks $file"
done
if grep -E '/(settings|records|boss)\.dat' "$work/files"; then fail "the package holds a player's file"; fi

# Every shared library the installed executables load comes from a package named in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
has_dependency() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
# SDL2_mixer and libcurl are loaded at run time, so only the package's own line can name them.
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libopenmpt0 libc6; do
  has_dependency "$library" || fail "Depends lacks $library: $depends"
done
# The Debian package that holds a library file (merged /usr: it may be listed under /lib or /usr/lib).
owner() {
  local real
  real=$(realpath "$1")
  for candidate in "$1" "$real" "/usr$1" "/usr$real" "${1#/usr}" "${real#/usr}"; do
    if dpkg -S "$candidate" >"$work/owner" 2>/dev/null; then
      head -n 1 "$work/owner" | cut -d: -f1
      return
    fi
  done
  echo "(no package for $1)"
}
dpkg-deb -x "$deb" "$work/root"
for program in "$work/root/usr/bin/"*; do
  ldd "$program" >"$work/ldd"
  for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(awk -v s="$soname" '$1 == s {print $3}' "$work/ldd")
    [ -n "$path" ] || fail "$(basename "$program"): $soname not found"
    package=$(owner "$path")
    has_dependency "$package" || fail "$(basename "$program") needs $soname of $package, not in Depends: $depends"
  done
done
[ "$(dpkg-deb -f "$deb" Package)" = tumblewick ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
echo "install_deb: ok"
