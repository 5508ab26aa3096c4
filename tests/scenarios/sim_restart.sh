#!/usr/bin/env bash
# A restart asked for by the game (the maximise command in the menus) stops the simulator with
# "exit: restart"; the next run in the same folder reads the restart record and resumes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

printf '# after the intro, in the main menu\n300 window maximise\n' >"$work/in.txt"
(cd "$work/game" && "$game/tumblewick-sim" --frames 400 --input "$work/in.txt" --trace "$work/first.jsonl") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: restart" ] || fail "first run: $(tail -n 1 "$work/out")"
[ "$(wc -l <"$work/first.jsonl")" -eq 300 ] || fail "the first run did not stop at frame 300"
ls "$work/game/data" | grep -qi '^boss\.dat$' || fail "no restart record was written"

(cd "$work/game" && "$game/tumblewick-sim" --frames 3 --trace "$work/second.jsonl") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "second run: $(tail -n 1 "$work/out")"
head -n 1 "$work/second.jsonl" | grep -q '^{"frame":1,"state":3,' || fail "the second run did not resume in the menu"
if ls "$work/game/data" | grep -qi '^boss\.dat$'; then fail "the restart record was not consumed"; fi
echo "sim_restart: ok"
