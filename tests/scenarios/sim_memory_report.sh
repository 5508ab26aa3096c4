#!/usr/bin/env bash
# --memory-report after a game started from the menu: one line each for the pictures, the pack
# blocks, the sounds, the music and the rest, with the pictures and pack blocks of a game in play
# counted, and the exit line still last.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game
printf '300 key 28\n' >"$work/input"
(cd "$work/game" && "$game/tumblewick-sim" --frames 700 --input "$work/input" --memory-report) >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "last line '$(tail -n 1 "$work/out")'"
for part in pictures "pack blocks" sounds music "the rest" resident; do
  grep -q "^memory: $part " "$work/out" || fail "no line for $part: $(cat "$work/out")"
done
mib() { grep "^memory: $1 " "$work/out" | sed -E 's/^memory: [a-z ]+ +([0-9.]+) MiB.*/\1/'; }
awk -v p="$(mib pictures)" 'BEGIN { exit !(p > 1) }' || fail "pictures $(mib pictures) MiB"
awk -v p="$(mib 'pack blocks')" 'BEGIN { exit !(p > 0) }' || fail "pack blocks $(mib 'pack blocks') MiB"
awk -v p="$(mib pictures)" -v r="$(mib resident)" 'BEGIN { exit !(p < r) }' || fail "pictures not within resident"
grep -q '"state":2,' <(cd "$work/game" && "$game/tumblewick-sim" --frames 700 --input "$work/input" --trace - | tail -n 2) \
  || fail "the scripted Enter did not start a game"
echo "sim_memory_report: ok"
