#!/usr/bin/env bash
# The real game measured as a player runs it, side by side with the floor: a bare SDL program of ours
# that opens the same 800 x 600 window and shows one static picture the same way. Each run starts
# under its own xvfb-run from a fresh copy of the game folder; game and floor runs are interleaved.
#
#   bench/realrun.sh [BUILD_DIR]        (default: build; RUNS=3 runs of each, medians printed)
#
# Figures: time from launch to the first presented frame; then for the intro (0-3 s after launch),
# the menu (5-15 s) and play (Enter pressed at 28 s starts a game, and again whenever a game is
# over and the main menu has been back for a second; 30-40 s): CPU as % of one core, the X server's
# CPU, presented frames per second, the 99th-percentile interval between presents, and peak memory
# (VmHWM) at the end of the phase. Presents are counted and timed inside the programs
# (bench/PresentLog.h); CPU and memory are read from /proc at the phase boundaries.
# Key to picture: from 15 to 27 s Down and Up are pressed in turn through the X server (xdotool) at
# random moments (the menu's selection moves), from 31 to 54.5 s (in play, once the hero has walked
# out, over the games that follow each other) Right and Left are held for 100 ms each (the hero
# starts to walk: a key that comes while he is not standing, or between games, is not timed); each
# is timed from the X server's stamp on the key event to the present of the first frame that shows
# its effect (the floor changes its picture on every key). Those latencies are pooled over all
# runs (p50, p99, and how many of the keys sent were timed).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${RUNS:-3}"
GAME="$BUILD/game"
BENCH="$BUILD/bench"
PRESS=28
END=55.5
BOUNDS=(0 3 5 15 30 40)
PHASES=("intro 0 3" "menu 5 15" "play 30 40")
KEYS=("menu 15 27" "play 31 54.5")
TICK=$(getconf CLK_TCK)

command -v xdotool >/dev/null || { echo "realrun: xdotool is missing (scripts/install-deps.sh)" >&2; exit 1; }
for f in "$BENCH/tw_realgame" "$BENCH/tw_floor" "$GAME/data/loading.png"; do
  [ -e "$f" ] || { echo "realrun: $f is missing (build first)" >&2; exit 1; }
done
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
echo "realrun: work folder $work" >&2

now_ns() { date +%s%N; }

sleep_until() {
  local d=$(($1 - $(now_ns)))
  if ((d > 0)); then sleep "$(printf '%d.%09d' $((d / 1000000000)) $((d % 1000000000)))"; fi
}

# Keys at random moments through the X server of the run in DIR: Down and Up in turn (an even
# number, so that the menu's selection ends where it began), then Right and Left held in turn.
send_keys() {
  local dir=$1 launch display auth n=0 keys=(Down Up) walk=(Right Left)
  launch=$(cat "$dir/launch")
  read -r display auth <"$dir/display"
  export DISPLAY=$display XAUTHORITY=$auth
  sleep_until $((launch + 15 * 1000000000))
  while (($(now_ns) < launch + 26500000000 || n % 2 == 1)); do
    sleep "0.$((150 + RANDOM % 200))"
    xdotool key "${keys[n % 2]}" 2>/dev/null || true
    n=$((n + 1))
  done
  echo "$n" >"$dir/sent.menu"
  n=0
  sleep_until $((launch + 31 * 1000000000))
  while (($(now_ns) < launch + 54000000000)); do
    sleep "0.$((100 + RANDOM % 150))"
    xdotool keydown "${walk[n % 2]}" sleep 0.1 keyup "${walk[n % 2]}" 2>/dev/null || true
    n=$((n + 1))
  done
  echo "$n" >"$dir/sent.play"
}

# One run: KIND (game or floor) and its number; leaves launch, log and samples in its folder.
run_one() {
  local kind=$1 dir="$work/$1.$2" cmd
  mkdir -p "$dir"
  if [ "$kind" = game ]; then
    cp -r "$GAME" "$dir/game"
    cmd=("$BENCH/tw_realgame" --dir "$dir/game" --log "$dir/log" --press "$PRESS" --again 1 --end "$END")
  else
    cmd=("$BENCH/tw_floor" --picture "$GAME/data/loading.png" --log "$dir/log" --end "$END")
  fi
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'echo "$DISPLAY $XAUTHORITY" >"$1/display"; echo $$ >"$1/pid"; date +%s%N >"$1/launch"; shift
             exec "$@"' _ "$dir" "${cmd[@]}" >"$dir/out" 2>&1 &
  local runner=$! waited=0
  while [ ! -s "$dir/launch" ] && ((waited < 1000)); do
    sleep 0.01
    waited=$((waited + 1))
  done
  local pid launch xpid
  pid=$(cat "$dir/pid")
  launch=$(cat "$dir/launch")
  xpid=$(pgrep -x Xvfb -P "$runner" | head -n 1)
  send_keys "$dir" &
  local sender=$!
  for t in "${BOUNDS[@]}"; do
    sleep_until $((launch + t * 1000000000))
    if [ -r "/proc/$pid/stat" ]; then
      echo "$t $(awk '{print $14 + $15}' "/proc/$pid/stat") $(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")" \
        "$(grep -c libLLVM "/proc/$pid/maps" || true)" "$(awk '{print $14 + $15}' "/proc/$xpid/stat" 2>/dev/null || echo 0)" \
        >>"$dir/samples"
    fi
  done
  wait "$sender" || true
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
      $1 == from { c0 = $2; x0 = $5 } $1 == to { c1 = $2; hwm = $3; x1 = $5 } { llvm += $4 }
      END {
        printf "%s.cpu %.1f\n", name, (c1 - c0) / tick / (to - from) * 100
        printf "%s.xcpu %.1f\n", name, (x1 - x0) / tick / (to - from) * 100
        printf "%s.mem %.1f\n", name, hwm / 1024
        if (name == "play") printf "llvm %d\n", llvm
      }' "$dir/samples"
  done
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# The key latencies (ms) of KIND's runs within the window of PHASE, pooled over the runs.
latencies() {
  local kind=$1 name from to dir
  read -r name from to <<<"$2"
  for dir in "$work/$kind".[0-9]*; do
    awk -v launch="$(cat "$dir/launch")" -v from="$from" -v to="$to" '
      $1 == "latency" { t = ($2 - launch) / 1e9; if (t >= from && t < to + 1) printf "%.2f\n", $3 / 1e6 }' "$dir/log"
  done
}
percentile() { sort -g | awk -v p="$1" '{ v[NR] = $1 } END { if (NR) { k = int(NR * p + 0.999999); if (k < 1) k = 1; print v[k] } else print "nan" }'; }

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
  row "$phase: X server CPU, % of one core" "$phase.xcpu"
  row "$phase: presented frames per second" "$phase.fps"
  row "$phase: 99th-percentile interval, ms" "$phase.p99"
  row "$phase: peak memory (VmHWM), MiB" "$phase.mem"
done
for keys in "${KEYS[@]}"; do
  read -r name _ <<<"$keys"
  for kind in game floor; do latencies "$kind" "$keys" >"$work/$kind.$name.lat"; done
  for p in 50 99; do
    g=$(percentile "0.$p" <"$work/game.$name.lat")
    f=$(percentile "0.$p" <"$work/floor.$name.lat")
    printf '%-40s %10s %10s %8s\n' "$name keys: key to picture p$p, ms" "$g" "$f" \
      "$(awk -v g="$g" -v f="$f" 'BEGIN { if (f > 0) printf "%.2f", g / f; else print "-" }')"
  done
  printf '%-40s %10s %10s\n' "$name keys: timed / sent" \
    "$(wc -l <"$work/game.$name.lat")/$(cat "$work"/game.*/sent."$name" | awk '{ s += $1 } END { print s }')" \
    "$(wc -l <"$work/floor.$name.lat")/$(cat "$work"/floor.*/sent."$name" | awk '{ s += $1 } END { print s }')"
done
printf 'libLLVM mapped in the game (samples, all runs): %s\n' "$(cat "$work"/game.*/figures | awk '$1 == "llvm" { s += $2 } END { print s + 0 }')"
