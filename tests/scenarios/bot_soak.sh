#!/usr/bin/env bash
# The soak bot plays 20,000 frames on each of three seeds: every frame keeps the game's invariants,
# it plays whole games, and after frame 10,000 the memory grows by at most 1 MB (the simulator
# fails the run otherwise). The run with the same seed gives the same figures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

for seed in 1 2 3; do
  fresh_game
  (cd "$work/game" && "$game/tumblewick-sim" --bot "$seed" --frames 20000) >"$work/out" 2>"$work/err" ||
    fail "seed $seed: $(tail -n 1 "$work/out") $(head -c 2000 "$work/err")"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "seed $seed: $(tail -n 1 "$work/out")"
  figures=$(grep '^bot: ' "$work/out") || fail "seed $seed: no figures"
  games=$(sed -n 's/.*games \([0-9]*\),.*/\1/p' <<<"$figures")
  play=$(sed -n 's/.*play frames \([0-9]*\),.*/\1/p' <<<"$figures")
  [ "$games" -ge 2 ] || fail "seed $seed: only $games game(s) started: $figures"
  [ "$play" -ge 5000 ] || fail "seed $seed: only $play frames of play: $figures"
  echo "seed $seed: $figures"
done
echo "bot_soak: ok"
