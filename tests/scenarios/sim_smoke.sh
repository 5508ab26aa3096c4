#!/usr/bin/env bash
# The simulator plays 75 frames in a copy of the game folder, writes a picture of frame 74 as the
# player sees it, and the same command run again gives the same trace byte for byte.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

run() {
  (cd "$work/game" && "$game/tumblewick-sim" --frames 75 --shot "74:$work/x.png" --trace "$work/$1") >"$work/out"
  last=$(tail -n 1 "$work/out")
  [ "$last" = "exit: frames" ] || fail "last line '$last'"
}

run first.jsonl
[ "$(wc -l <"$work/first.jsonl")" -eq 75 ] || fail "trace has $(wc -l <"$work/first.jsonl") lines, not 75"
head -n 1 "$work/first.jsonl" | grep -q '^{"frame":1,"state":' || fail "first trace line: $(head -c 80 "$work/first.jsonl")"
tail -n 1 "$work/first.jsonl" | grep -q '^{"frame":75,' || fail "last trace line is not frame 75"

# PNG signature, then the IHDR's width and height (big-endian) at bytes 16..23.
signature=$(od -An -tx1 -N8 "$work/x.png" | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || fail "x.png is not a PNG"
size=$(od -An -tu1 -j16 -N8 "$work/x.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 3 32 0 0 2 88" ] || fail "x.png is not 800 x 600 (IHDR bytes: $size)"

# The second run starts from the files the first one wrote (settings, high scores) and must not differ.
run second.jsonl
cmp "$work/first.jsonl" "$work/second.jsonl" || fail "the second run's trace differs"
echo "sim_smoke: ok"
