#!/usr/bin/env bash
# Where a run writes the player's files: a read-only game folder sends them to the per-user folder
# and stays untouched; an installed game folder marked "portable" keeps them beside the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

# One simulator run of 60 frames on the game folder $1, HOME=$2, as the user who owns $2.
run_sim() {
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    # root writes anywhere: the run goes as the owner of the scratch home to see a read-only folder.
    as=(setpriv --reuid="$(stat -c %u "$2")" --regid="$(stat -c %g "$2")" --clear-groups)
  fi
  (cd "$2" && "${as[@]}" env -u XDG_DATA_HOME HOME="$2" "$work/tumblewick-sim" --dir "$1" --frames 60) >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$1: $(tail -n 1 "$work/out")"
}

chmod 755 "$work"
cp "$game/tumblewick-sim" "$work/"
fresh_game

# A read-only one-folder copy of the game.
mkdir "$work/home"
if [ "$(id -u)" -eq 0 ]; then chown nobody:"$(id -gn nobody)" "$work/home"; fi
chmod -R a-w "$work/game"
before=$(cd "$work/game" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
run_sim "$work/game" "$work/home"
for name in settings.dat records.dat records.dat.bak; do
  [ -f "$work/home/.local/share/tumblewick/data/$name" ] || fail "read-only game folder: no $name for the player"
done
[ "$before" = "$(cd "$work/game" && find . -type f -print0 | sort -z | xargs -0 sha256sum)" ] || fail "the read-only folder changed"

# An installed game folder with a "portable" file keeps the files beside itself.
portable="$work/p/share/tumblewick"
mkdir -p "$portable" "$work/home2"
cp -r "$game/data" "$game/sound" "$portable/"
# Only the generated files: a game played from the build folder leaves the player's beside them.
find "$portable/data" -maxdepth 1 -type f -iregex '.*/\(settings\|records\|boss\|window\|game\|scene\)\.dat.*' -delete
touch "$portable/portable"
if [ "$(id -u)" -eq 0 ]; then chown -R nobody:"$(id -gn nobody)" "$work/p" "$work/home2"; fi
run_sim "$portable" "$work/home2"
[ -f "$portable/data/settings.dat" ] || fail "portable: no settings beside the game"
[ ! -e "$work/home2/.local" ] || fail "portable: files in the per-user folder"

# The same folder without the marker is an installed game: the files go to the player's folder.
rm "$portable/portable" "$portable/data/settings.dat"
run_sim "$portable" "$work/home2"
[ -f "$work/home2/.local/share/tumblewick/data/settings.dat" ] || fail "installed: no settings for the player"
[ ! -e "$portable/data/settings.dat" ] || fail "installed: settings beside the game"
echo "user_files: ok"
