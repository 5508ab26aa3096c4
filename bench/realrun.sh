#!/usr/bin/env bash
# The real game measured as a player runs it, side by side with the floor: a bare SDL program of ours
# that opens the same 800 x 600 window and shows one static picture the same way. Each run starts
# under its own xvfb-run from a fresh copy of the game folder; game and floor runs are interleaved.
#
#   bench/realrun.sh [BUILD_DIR]        (default: build; RUNS=3 runs of each, medians printed)
#
# Figures: time from launch to the first presented frame; then for the intro (0-3 s after launch),
# the menu (5-15 s) and play (Enter pressed at 16 s starts a game; 18-28 s): CPU as % of one core,
# presented frames per second, the 99th-percentile interval between presents, and peak memory
# (VmHWM) at the end of the phase. Presents are counted and timed inside the programs
# (bench/PresentLog.h); CPU and memory are read from /proc at the phase boundaries.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${RUNS:-3}"
GAME="$BUILD/game"
BENCH="$BUILD/bench"
PRESS=16
END=28.5
BOUNDS=(0 3 5 15 18 28)
PHASES=("intro 0 3" "menu 5 15" "play 18 28")
TICK=$(getconf CLK_TCK)

for f in "$BENCH/tw_realgame" "$BENCH/tw_floor" "$GAME/data/loading.png"; do
  [ -e "$f" ] || { echo "realrun: $f is missing (build first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

sleep_until() {
  local d=$(($1 - $(now_ns)))
  if ((d > 0)); then sleep "$(printf '%d.%09d' $((d / 1000000000)) $((d % 1000000000)))"; fi
}

# One run: KIND (game or floor) and its number; leaves launch, log and samples in its folder.
run_one() {
  local kind=$1 dir="$work/$1.$2" cmd
  mkdir -p "$dir"
  if [ "$kind" = game ]; then
    cp -r "$GAME" "$dir/game"
    cmd=("$BENCH/tw_realgame" --dir "$dir/game" --log "$dir/log" --press "$PRESS" --end "$END")
  else
    cmd=("$BENCH/tw_floor" --picture "$GAME/data/loading.png" --log "$dir/log" --end "$END")
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'echo $$ >"$1/pid"; date +%s%N >"$1/launch"; shift; exec "$@"' _ "$dir" "${cmd[@]}" \
    >"$dir/out" 2>&1 &
  local runner=$! waited=0
  while [ ! -s "$dir/launch" ] && ((waited < 1000)); do
    sleep 0.01
    waited=$((waited + 1))
  done
  local pid launch
  pid=$(cat "$dir/pid")
  launch=$(cat "$dir/launch")
  for t in "${BOUNDS[@]}"; do
    sleep_until $((launch + t * 1000000000))
    if [ -r "/proc/$pid/stat" ]; then
      echo "$t $(awk '{print $14 + $15}' "/proc/$pid/stat") $(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")" \
        "$(grep -c libLLVM "/proc/$pid/maps" || true)" >>"$dir/samples"
    fi
  done
  wait "$runner" || { echo "realrun: $kind run $2 failed:" >&2; cat "$dir/out" >&2; exit 1; }
}

# The figures of one run, one "name value" line each.
figures() {
  local dir=$1 phase name from to
  awk -v launch="$(cat "$dir/launch")" '$1 == "present" { printf "first %.1f\n", ($2 - launch) / 1e6; exit }' "$dir/log"
  for phase in "${PHASES[@]}"; do
    read -r name from to <<<"$phase"
    awk -v launch="$(cat "$dir/launch")" -v from="$from" -v to="$to" -v name="$name" '
      $1 == "present" { t = ($2 - launch) / 1e9; if (t >= from && t < to) { if (n) d[++m] = ($2 - last) / 1e6; last = $2; n++ } }
      END {
        printf "%s.fps %.1f\n", name, n / (to - from)
        if (m == 0) { printf "%s.p99 nan\n", name; exit }
        for (i = 1; i <= m; i++) for (j = i; j > 1 && d[j] < d[j - 1]; j--) { x = d[j]; d[j] = d[j - 1]; d[j - 1] = x }
        k = int(m * 0.99); if (k < 1) k = 1
        printf "%s.p99 %.1f\n", name, d[k]
      }' "$dir/log"
    awk -v from="$from" -v to="$to" -v name="$name" -v tick="$TICK" '
      $1 == from { c0 = $2 } $1 == to { c1 = $2; hwm = $3 } { llvm += $4 }
      END {
        printf "%s.cpu %.1f\n", name, (c1 - c0) / tick / (to - from) * 100
        printf "%s.mem %.1f\n", name, hwm / 1024
        if (name == "play") printf "llvm %d\n", llvm
      }' "$dir/samples"
  done
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

for n in $(seq 1 "$RUNS"); do
  for kind in game floor; do
    run_one "$kind" "$n"
    figures "$work/$kind.$n" >"$work/$kind.$n/figures"
  done
done

value() { cat "$work/$1".*/figures | awk -v k="$2" '$1 == k { print $2 }' | median; }

printf 'Median of %s interleaved runs each, under xvfb-run (800 x 600 window), load average %s\n' \
  "$RUNS" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %10s %10s %8s\n' figure game floor ratio
row() {
  local g f
  g=$(value game "$2")
  f=$(value floor "$2")
  printf '%-40s %10s %10s %8s\n' "$1" "$g" "$f" "$(awk -v g="$g" -v f="$f" 'BEGIN { if (f > 0) printf "%.2f", g / f; else print "-" }')"
}
row "first presented frame, ms" first
for phase in intro menu play; do
  row "$phase: CPU, % of one core" "$phase.cpu"
  row "$phase: presented frames per second" "$phase.fps"
  row "$phase: 99th-percentile interval, ms" "$phase.p99"
  row "$phase: peak memory (VmHWM), MiB" "$phase.mem"
done
printf 'libLLVM mapped in the game (samples, all runs): %s\n' "$(cat "$work"/game.*/figures | awk '$1 == "llvm" { s += $2 } END { print s + 0 }')"
