#!/usr/bin/env bash
# Damaged and edited game folders: a closing-screen description that names files outside the game
# folder disables the screen (leaving ends at once); folders in place of the font, the particle
# texture, the pointer picture and a sound, and a FIFO in place of the settings, neither stop nor
# block the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

sim() {
  (cd "$work/game" && timeout 120 "$game/tumblewick-sim" --seed 5 --frames "$1" --input "$work/input.txt" \
    --trace "$work/trace.jsonl") >"$work/out" 2>"$work/err"
}

last_frame() {
  tail -n 1 "$work/trace.jsonl" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frame"])'
}

# The background line of the generated config.ini replaced by a name leading out of the folder.
[ -f "$game/wdata/config.ini" ] || fail "the game folder has no wdata/config.ini"
outside=$(mktemp -d)
trap 'rm -rf "$work" "$outside"' EXIT
cp "$game/wdata/thanks.png" "$outside/thanks.png"
for background in "/etc/passwd" '..\..\x.png' "$outside/thanks.png" 'C:\wdata\thanks.png' "wdata/away.png"; do
  fresh_game
  ln -s "$outside/thanks.png" "$work/game/wdata/away.png"
  sed -i "2s|.*|$(printf '%s' "$background" | sed 's/[\\&|]/\\&/g')|" "$work/game/wdata/config.ini"
  printf '240 key 1\n245 key 28\n' >"$work/input.txt"
  sim 2000
  [ "$(tail -n 1 "$work/out")" = "exit: end" ] || fail "background $background: $(tail -n 1 "$work/out")"
  [ "$(last_frame)" -le 246 ] || fail "background $background: the closing screen ran on to frame $(last_frame)"
done

# The unchanged file still shows the screen (the countdown keeps the game running).
fresh_game
printf '240 key 1\n245 key 28\n' >"$work/input.txt"
sim 300
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "the good closing screen: $(tail -n 1 "$work/out")"

# Folders in place of files the engine reads: the game starts, plays a level and keeps running.
fresh_game
for name in "data/_font/Comic Sans MS.wid" data/particle_clot.dds data/cursor.png sound/mainmenuchg.WAV; do
  [ -f "$work/game/$name" ] || fail "the game folder has no $name"
  rm -f "$work/game/$name"
  mkdir -p "$work/game/$name"
done
printf '240 key 28\n' >"$work/input.txt"
sim 900
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "with folders for files: $(tail -n 1 "$work/out")"
state=$(tail -n 1 "$work/trace.jsonl" | python3 -c 'import json,sys; print(json.load(sys.stdin)["state"])')
[ "$state" = 2 ] || fail "with folders for files the game is not playing (state $state)"

# A FIFO in place of the settings: opened by nobody else, it must not block the start.
fresh_game
mkfifo "$work/game/data/settings.dat"
printf '' >"$work/input.txt"
sim 50
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "with a FIFO for the settings: $(tail -n 1 "$work/out")"
[ -p "$work/game/data/settings.dat" ] || fail "the FIFO was replaced"
echo "damaged_files: ok"
