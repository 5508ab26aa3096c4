#!/usr/bin/env bash
# Makes the Debian packages the Debian way and checks them with lintian.
#
#   scripts/package.sh [OUT_DIR]
#
# A copy of the source tree (the files git tracks or would track) in OUT_DIR/src/ is built by
# `dpkg-buildpackage -us -uc -b` (debian/: debhelper's CMake support, the distribution's hardening
# flags, no tests or benchmarks). OUT_DIR (default build-deb/) then holds tumblewick_*.deb,
# tumblewick-data_*.deb, tumblewick-scores_*.deb, the .changes and .buildinfo files, lintian.log and
# assets.sha256 (the sums of the generated files, relative: game/data/..., icons/hicolor/...).
# Fails on any lintian finding (error, warning, info or pedantic); debian/*.lintian-overrides say
# why for each tag they hold.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
OUT_DIR=$(realpath -m "${1:-build-deb}")
version=$(dpkg-parsechangelog -S Version)
src="$OUT_DIR/src/tumblewick-$version"

rm -rf "$OUT_DIR/src" && mkdir -p "$src"
rm -f "$OUT_DIR"/tumblewick*_"$version"_*.{deb,changes,buildinfo}
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$src"

# debhelper gives the build a HOME of its own: ccache is told where its cache is. The copy sits at
# the same path every time, so a second package build reuses the first one's objects.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=8}"
(cd "$src" && dpkg-buildpackage -us -uc -b) >"$OUT_DIR/build.log" 2>&1 || {
  tail -n 40 "$OUT_DIR/build.log"
  echo "package: dpkg-buildpackage failed, see $OUT_DIR/build.log" >&2
  exit 1
}
mv "$OUT_DIR/src/"*.deb "$OUT_DIR/src/"*.changes "$OUT_DIR/src/"*.buildinfo "$OUT_DIR/"
# The sums of the files the package build generated, relative to its game and icon folders, for
# checking what the packages hold (tests/scenarios/install_deb.sh).
obj=$(dirname "$(ls "$src"/obj-*/assets.sha256)")
sed "s|  $obj/game/|  game/|; s|  $obj/icons/|  icons/|" "$obj/assets.sha256" >"$OUT_DIR/assets.sha256"
rm -rf "$OUT_DIR/src"

changes=$(ls "$OUT_DIR"/tumblewick_"$version"_*.changes)
lintian --info --display-info --pedantic --display-experimental --fail-on error,warning,info,pedantic,experimental \
  "$changes" >"$OUT_DIR/lintian.log" 2>&1 || {
  cat "$OUT_DIR/lintian.log"
  echo "package: lintian has findings (above)" >&2
  exit 1
}
cat "$OUT_DIR/lintian.log"
echo "package: lintian clean; $(cd "$OUT_DIR" && ls tumblewick*_"$version"_*.deb | tr '\n' ' ')"
