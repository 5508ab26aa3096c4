#!/usr/bin/env bash
# The Debian packages of scripts/package.sh (debhelper, dpkg-buildpackage): the game in /usr/games,
# its data alone in the architecture-independent package, the score server with its manual page and
# systemd unit in a third; each package depends on exactly the packages of the libraries its own
# programs load, the game on its data; the programs are hardened; copyright, changelog and the
# compressed manual pages are there. Takes the packages in TW_DEB_DIR (default build-deb/ of the
# source tree, where scripts/test.sh makes them first); makes them there when they are missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
debs=${TW_DEB_DIR:-$source_dir/build-deb}
version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
if [ ! -f "$debs/tumblewick_${version}_$arch.deb" ]; then
  bash "$source_dir/scripts/package.sh" "$work/debs" >"$work/package.log" 2>&1 ||
    fail "scripts/package.sh: $(tail -n 20 "$work/package.log")"
  debs="$work/debs"
fi
game_deb="$debs/tumblewick_${version}_$arch.deb"
data_deb="$debs/tumblewick-data_${version}_all.deb"
scores_deb="$debs/tumblewick-scores_${version}_$arch.deb"
for deb in "$game_deb" "$data_deb" "$scores_deb"; do [ -f "$deb" ] || fail "no $(basename "$deb") in $debs"; done

# Package, Architecture, Section of each.
fields() { echo "$(dpkg-deb -f "$1" Package) $(dpkg-deb -f "$1" Architecture) $(dpkg-deb -f "$1" Section)"; }
[ "$(fields "$game_deb")" = "tumblewick $arch games" ] || fail "game package: $(fields "$game_deb")"
[ "$(fields "$data_deb")" = "tumblewick-data all games" ] || fail "data package: $(fields "$data_deb")"
[ "$(fields "$scores_deb")" = "tumblewick-scores $arch net" ] || fail "server package: $(fields "$scores_deb")"

files() { dpkg-deb -c "$1" | awk '{print $6}'; }
files "$game_deb" >"$work/game.files"
files "$data_deb" >"$work/data.files"
files "$scores_deb" >"$work/scores.files"
expect_files() {
  local list=$1 file
  shift
  for file in "$@"; do grep -qx -- "$file" "$work/$list.files" || fail "the $list package lacks $file"; done
}
expect_files game ./usr/games/tumblewick ./usr/share/applications/tumblewick.desktop \
  ./usr/share/metainfo/io.github.tumblewick.tumblewick.metainfo.xml ./usr/share/man/man6/tumblewick.6.gz \
  ./usr/share/doc/tumblewick/copyright ./usr/share/doc/tumblewick/changelog.gz
expect_files data ./usr/share/games/tumblewick/data/sprite.x ./usr/share/games/tumblewick/sound/1.xm \
  ./usr/share/games/tumblewick/wdata/config.ini ./usr/share/icons/hicolor/48x48/apps/tumblewick.png \
  ./usr/share/icons/hicolor/256x256/apps/tumblewick.png ./usr/share/icons/hicolor/scalable/apps/tumblewick.svg \
  ./usr/share/doc/tumblewick-data/copyright
expect_files scores ./usr/bin/tumblewick-scores ./usr/share/man/man8/tumblewick-scores.8.gz \
  ./lib/systemd/system/tumblewick-scores.service ./usr/share/tumblewick-scores/pages/menu.png \
  ./usr/share/doc/tumblewick-scores/copyright
if grep -E '^\./usr/bin/' "$work/game.files"; then fail "the game package puts a program in /usr/bin"; fi
if grep -vE '^\./usr/share/(games/tumblewick|icons|doc)/|/$' "$work/data.files"; then
  fail "the data package holds more than the data, the icons and its documents"
fi
if grep -E '(^|/)(settings|records|boss|window)\.dat' "$work/game.files" "$work/data.files"; then
  fail "a package holds a player's file"
fi
cat "$work/game.files" "$work/scores.files" | grep -E '^\./usr/share/games/' && fail "game data outside the data package"

# The data package holds exactly the generated files with the bytes the package build's generator
# wrote (its sums beside the packages: another compiler may round a picture's pixels otherwise), and
# the same names as this build generates.
dpkg-deb -x "$data_deb" "$work/data"
[ -f "$debs/assets.sha256" ] || fail "no assets.sha256 of the package build in $debs"
sed "s|  game/|  $work/data/usr/share/games/tumblewick/|; s|  icons/|  $work/data/usr/share/icons/|" \
  "$debs/assets.sha256" >"$work/sums"
sha256sum --quiet -c "$work/sums" || fail "the packaged data differ from the generated files"
(cd "$work/data/usr/share/games/tumblewick" && find . -type f | sed 's|^\./||' | sort) >"$work/packaged"
grep "  $game/" "$bin/assets.sha256" | sed "s|^.*  $game/||" | sort >"$work/generated"
cmp -s "$work/packaged" <(sed -n 's|^[0-9a-f]*  game/||p' "$debs/assets.sha256" | sort) ||
  fail "the data package holds other files than its build generated"
cmp -s "$work/packaged" "$work/generated" || fail "the data package holds other files: $(comm -3 "$work/packaged" "$work/generated" | head -n 3)"

# The licence: GPL-3.0-or-later for ours, the DejaVu (Bitstream Vera) licence for the font's outlines.
dpkg-deb --fsys-tarfile "$game_deb" | tar -xOf - ./usr/share/doc/tumblewick/copyright >"$work/copyright"
grep -q '^License: GPL-3.0-or-later$' "$work/copyright" || fail "copyright: no GPL-3.0-or-later"
grep -q '^License: bitstream-vera$' "$work/copyright" || fail "copyright: no DejaVu font licence"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$work/copyright" ||
  fail "copyright: not machine-readable"

# Every shared library a package's programs load comes from a package its Depends names.
# The Debian package that holds a library file (merged /usr: it may be listed under /lib or /usr/lib).
owner() {
  local real candidate
  real=$(realpath "$1")
  for candidate in "$1" "$real" "/usr$1" "/usr$real" "${1#/usr}" "${real#/usr}"; do
    if dpkg -S "$candidate" >"$work/owner" 2>/dev/null; then
      head -n 1 "$work/owner" | cut -d: -f1
      return
    fi
  done
  echo "(no package for $1)"
}
check_depends() {
  local deb=$1 root=$2 depends program soname path package
  depends=$(dpkg-deb -f "$deb" Depends)
  has_dependency() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
  shift 2
  for package in "$@"; do has_dependency "$package" || fail "$(basename "$deb"): Depends lacks $package: $depends"; done
  dpkg-deb -x "$deb" "$root"
  for program in "$root"/usr/games/* "$root"/usr/bin/*; do
    [ -f "$program" ] || continue
    ldd "$program" >"$work/ldd"
    for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
      path=$(awk -v s="$soname" '$1 == s {print $3}' "$work/ldd")
      [ -n "$path" ] || fail "$(basename "$program"): $soname not found"
      package=$(owner "$path")
      has_dependency "$package" || fail "$(basename "$program") needs $soname of $package, not in Depends: $depends"
    done
    # Hardened: position-independent, read-only relocations bound at start.
    readelf -d "$program" | grep -q 'Flags:.*PIE' || fail "$(basename "$program") is not position-independent"
    readelf -d "$program" | grep -qE 'BIND_NOW|Flags:.*NOW' || fail "$(basename "$program") has no BIND_NOW"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$(basename "$program") has no RELRO"
  done
}
# SDL2_mixer and libcurl are loaded at run time, so only the package's own line can name them.
check_depends "$game_deb" "$work/game" tumblewick-data libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
  libcurl4 libopenmpt0 libc6
check_depends "$scores_deb" "$work/scores" libpq5 libmicrohttpd12 libsqlite3-0 libc6
game_depends=$(dpkg-deb -f "$game_deb" Depends)
[[ "$game_depends" != *libpq* && "$game_depends" != *libmicrohttpd* ]] || fail "the game depends on the server's libraries: $game_depends"
[[ "$game_depends" == *"tumblewick-data (= $version)"* ]] || fail "the game does not depend on its own data: $game_depends"
grep -qx 'ExecStart=/usr/bin/tumblewick-scores .*' "$work/scores/lib/systemd/system/tumblewick-scores.service" ||
  fail "the unit does not start /usr/bin/tumblewick-scores"
echo "install_deb: ok"
