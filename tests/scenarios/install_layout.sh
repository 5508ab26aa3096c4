#!/usr/bin/env bash
# `cmake --install` into a scratch prefix lays out the game like a Linux game, with valid desktop
# files; the simulator run on the installed game folder with a scratch HOME writes the player's
# files into ~/.local/share/tumblewick and leaves the install tree byte for byte as it was; the
# tree still finds its game folder after it is moved, and its score server the screenshots of its
# home page. Installed into ~/.local itself, the game's data and the player's files stay apart; an
# XDG_DATA_HOME that points into the installed data stops the game with a message.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin=$2
prefix="$work/prefix"

cmake --install "$bin" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -n 3 "$work/install.log")"

for file in bin/tumblewick share/applications/tumblewick.desktop \
  share/metainfo/io.github.tumblewick.tumblewick.metainfo.xml share/man/man6/tumblewick.6 \
  share/games/tumblewick/data/sprite.x share/games/tumblewick/sound/1.xm share/games/tumblewick/wdata/config.ini \
  share/icons/hicolor/scalable/apps/tumblewick.svg; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/tumblewick" ] || fail "bin/tumblewick is not executable"

# The game folder holds exactly the generated files with the bytes the generator wrote, never a
# file a run from the build folder left there.
sed "s|  $game/|  $prefix/share/games/tumblewick/|; s|  $bin/icons/|  $prefix/share/icons/|" "$bin/assets.sha256" >"$work/sums"
sha256sum --quiet -c "$work/sums" || fail "installed files differ from the generated ones"
(cd "$prefix/share/games/tumblewick" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
grep "  $game/" "$bin/assets.sha256" | sed "s|^.*  $game/||" | sort >"$work/generated"
cmp -s "$work/installed" "$work/generated" || fail "share/games/tumblewick holds other files: $(comm -23 "$work/installed" "$work/generated" | head -n 3)"

# Icons at 16, 32, 48, 64, 128 and 256 pixels (the PNG header's width and height).
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tumblewick.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "${size}x${size} icon is $dims"
done

# The scalable icon: an SVG picture of vector paths, no embedded bitmap.
svg="$prefix/share/icons/hicolor/scalable/apps/tumblewick.svg"
grep -q '<svg .*viewBox="0 0 256 256"' "$svg" || fail "the SVG icon has no 256 x 256 page"
grep -q '<path ' "$svg" || fail "the SVG icon has no paths"
if grep -q '<image' "$svg"; then fail "the SVG icon embeds a bitmap"; fi

desktop-file-validate "$prefix/share/applications/tumblewick.desktop" || fail "desktop entry"
for line in 'StartupNotify=false' 'Comment\[ru\]=.' 'GenericName\[ru\]=.'; do
  grep -q "^$line" "$prefix/share/applications/tumblewick.desktop" || fail "desktop entry lacks $line"
done
grep -q '^Categories=Game;ArcadeGame;$' "$prefix/share/applications/tumblewick.desktop" || fail "categories"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/io.github.tumblewick.tumblewick.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "AppStream: $(cat "$work/appstream.log")"
  grep -qx '. Validation was successful.' "$work/appstream.log" || fail "AppStream findings: $(cat "$work/appstream.log")"
  grep -q '<summary xml:lang="ru">' "$prefix/share/metainfo/io.github.tumblewick.tumblewick.metainfo.xml" || fail "AppStream lacks the Russian summary"
fi
for text in '^\.TH TUMBLEWICK 6' 'windowed' 'fullscreen' 'XDG_DATA_HOME' 'portable' 'settings\.dat' \
  '^\.SH CONTROLS' 'TUMBLEWICK_SCORE_SERVER' 'window\.dat' 'share/games/tumblewick'; do
  grep -q "$text" "$prefix/share/man/man6/tumblewick.6" || fail "man page lacks $text"
done

tree_sums() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
tree_sums >"$work/before"

# Two runs of the installed game, the first ending on a restart: every file lands in the
# per-user folder.
mkdir "$work/home" "$work/cwd"
sim() { (cd "$work/cwd" && env -u XDG_DATA_HOME HOME="$work/home" "$game/tumblewick-sim" --dir "$prefix/share/games/tumblewick" "$@"); }
printf '300 window maximise\n' >"$work/in.txt"
sim --frames 400 --input "$work/in.txt" >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: restart" ] || fail "first run: $(tail -n 1 "$work/out")"
user="$work/home/.local/share/tumblewick/data"
for name in settings.dat records.dat records.dat.bak boss.dat; do
  [ -f "$user/$name" ] || fail "no $name in the per-user folder"
done
sim --frames 3 --trace "$work/second.jsonl" >"$work/out"
head -n 1 "$work/second.jsonl" | grep -q '^{"frame":1,"state":3,' || fail "the second run did not resume"
[ ! -e "$user/boss.dat" ] || fail "the restart record was not consumed"
[ "$(od -An -tu1 -N1 "$user/settings.dat" | tr -d ' ')" = 0 ] || fail "the mode switch was not stored"
tree_sums >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the install tree changed: $(diff "$work/before" "$work/after" | head -n 3)"
[ -z "$(ls -A "$work/cwd")" ] || fail "files written in the current directory"

# A moved tree finds its game folder beside it, the player's files in the per-user folder.
mv "$prefix" "$work/moved"
moved=$(realpath "$work/moved")
env -u XDG_DATA_HOME HOME="$work/home" "$moved/bin/tumblewick" --help >"$work/help"
grep -qx "Game files: *$moved/share/games/tumblewick" "$work/help" || fail "moved tree: $(grep Game "$work/help")"
grep -qx "Player files: *$work/home/.local/share/tumblewick" "$work/help" || fail "moved tree: $(grep Player "$work/help")"
# The installed score server serves the screenshots installed with it, found from its own place.
for shot in menu play action; do
  [ -f "$moved/share/tumblewick-scores/pages/$shot.png" ] || fail "no installed screenshot $shot.png"
done
mkfifo "$work/scores.fifo"
"$moved/bin/tumblewick-scores" --listen 127.0.0.1:0 --db "$work/scores.sqlite" >"$work/scores.fifo" \
  2>"$work/scores.log" &
scores=$!
trap 'kill "$scores" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -t 20 line <"$work/scores.fifo" || fail "the installed score server did not start: $(cat "$work/scores.log")"
python3 - "http://127.0.0.1:${line##*:}" "$moved/share/tumblewick-scores/pages" <<'PY' || fail "installed pages"
import re, sys, urllib.request
base, pages = sys.argv[1], sys.argv[2]
page = urllib.request.urlopen(base + "/", timeout=10).read().decode("utf-8")
shots = re.findall(r'<img src="/static/([a-z]+\.png)"', page)
assert shots == ["menu.png", "play.png", "action.png"], shots
for shot in shots:
    assert urllib.request.urlopen(base + "/static/" + shot, timeout=10).read() == open(pages + "/" + shot, "rb").read()
PY
kill -TERM "$scores"
wait "$scores" || fail "the installed score server ended with status $?"

# Installed into ~/.local (no XDG_DATA_HOME): the data in ~/.local/share/games/tumblewick, the
# player's files in ~/.local/share/tumblewick.
local_home="$work/local-home"
cmake --install "$bin" --prefix "$local_home/.local" >"$work/install.log" 2>&1 || fail "install into ~/.local"
env -u XDG_DATA_HOME HOME="$local_home" "$local_home/.local/bin/tumblewick" --help >"$work/help"
grep -qx "Game files: *$local_home/.local/share/games/tumblewick" "$work/help" || fail "~/.local: $(cat "$work/help")"
grep -qx "Player files: *$local_home/.local/share/tumblewick" "$work/help" || fail "~/.local: $(cat "$work/help")"
# An XDG_DATA_HOME whose tumblewick folder is the installed data: a message, status 1, nothing written.
status=0
XDG_DATA_HOME="$local_home/.local/share/games" HOME="$local_home" SDL_VIDEODRIVER=dummy \
  "$local_home/.local/bin/tumblewick" --windowed >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the game ran with its player's files in its data: status $status"
grep -q "^tumblewick: the player's files would go into the game's own folder $local_home/.local/share/games/tumblewick" \
  "$work/err" || fail "no message: $(cat "$work/err")"
for name in settings.dat records.dat; do
  [ ! -e "$local_home/.local/share/games/tumblewick/data/$name" ] || fail "$name written into the data"
done
echo "install_layout: ok"
