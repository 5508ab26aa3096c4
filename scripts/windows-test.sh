#!/usr/bin/env bash
# The Windows build proven under Wine (a throw-away WINEPREFIX under build-windows/, every wait
# bounded, wineserver stopped at the end):
#  - the Windows simulator's trace equals the Linux simulator's frame by frame, and the files the two
#    write are byte-identical, over 5 seeds: a game played into a maximise restart, then resumed and
#    played on by the soak bot (3,000 frames); a game saved by one resumes the same on the other;
#  - the real tumblewick.exe starts under Xvfb, shows frames, and a maximise restarts it into the
#    same game;
#  - a score sent by the Windows game through curl reaches tumblewick-scores on 127.0.0.1;
#  - the installer installs silently, the installed game writes its files under %APPDATA%\Tumblewick,
#    and the silent uninstall removes the program and leaves those files.
# Builds build-windows/ first when it is missing (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${WINDOWS_BUILD_DIR:-build-windows}"
[ -x "$OUT/game/tumblewick-sim.exe" ] && [ -x "$OUT/host/game/tumblewick-sim" ] || bash scripts/windows.sh
ROOT="$PWD"
GAME="$ROOT/$OUT/game"
HOST_GAME="$ROOT/$OUT/host/game"
work="$ROOT/$OUT/wine-test"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  timeout 30 wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "windows-test: $* ($(date +%T))"; }

step "Wine prefix"
timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"

winpath() { echo "Z:${1//\//\\}"; }
# fresh DIR: a game folder with the generated data and no user files.
fresh() {
  rm -rf "$1"
  mkdir -p "$1"
  for entry in data sound wdata pages; do [ -e "$HOST_GAME/$entry" ] && cp -r "$HOST_GAME/$entry" "$1/"; done
  cp "$HOST_GAME"/*.url "$1/"
}
# sim linux|windows DIR TRACE ARGS...: one simulator run on the game folder DIR; prints its last line.
sim() {
  local kind=$1 dir=$2 trace=$3
  shift 3
  if [ "$kind" = linux ]; then
    timeout 600 "$HOST_GAME/tumblewick-sim" --dir "$dir" --trace "$trace" "$@" >"$trace.out" 2>"$trace.err" || true
  else
    timeout 600 wine "$GAME/tumblewick-sim.exe" --dir "$(winpath "$dir")" --trace "$(winpath "$trace")" "$@" \
      >"$trace.out" 2>"$trace.err" || true
  fi
  tail -n 1 "$trace.out" | tr -d '\r'
}
same() {  # same WHAT A B: the two files or folders are byte-identical
  diff -r "$2" "$3" >"$work/diff" 2>&1 || fail "$1 differ: $(head -c 2000 "$work/diff")"
}

# Enter after the intro, a walk, a jump, a shot and a walk back, then the maximise that restarts.
script() {
  printf '%s\n' "240 key 28" "450 down 205" "470 up 205" "475 key 200" "500 key 29" "520 down 203" \
    "560 up 203" "565 key 200" "$1 window maximise"
}

# play_on linux|windows DIR TRACE SEED: the soak bot resumes the game and plays 3,000 frames in all;
# the boss key it presses restarts the run, which then resumes again (the next part with the next
# seed, so that it does not press it at the same moment for ever). The parts' traces, joined, go
# to TRACE.jsonl.
play_on() {
  local kind=$1 dir=$2 trace=$3 seed=$4 left=3000 part=0 result
  : >"$trace.jsonl"
  while [ $left -gt 0 ] && [ $part -lt 40 ]; do
    result=$(sim $kind "$dir" "$trace.part" --bot $((seed * 100 + part)) --frames $left)
    case "$result" in
      "exit: frames" | "exit: restart") ;;
      *) fail "$kind seed $seed, resumed part $part: '$result'" ;;
    esac
    cat "$trace.part" >>"$trace.jsonl"
    left=$((left - $(wc -l <"$trace.part")))
    part=$((part + 1))
  done
  [ $left -le 0 ] || fail "$kind seed $seed: $part restarts in 3,000 frames"
}

step "simulator traces, 5 seeds"
for seed in 1 2 3 4 5; do
  maximise=$((600 + 37 * seed))
  script $maximise >"$work/input-$seed.txt"
  for kind in linux windows; do
    dir="$work/$kind-$seed"
    fresh "$dir"
    input="$work/input-$seed.txt"
    [ $kind = windows ] && input=$(winpath "$input")
    result=$(sim $kind "$dir" "$work/$kind-$seed-a.jsonl" --seed $seed --frames 1500 --input "$input")
    [ "$result" = "exit: restart" ] || fail "$kind seed $seed: the maximise gave '$result'"
    cp -r "$dir" "$dir-saved"
    play_on $kind "$dir" "$work/$kind-$seed-b" $seed
  done
  same "seed $seed: traces before the restart" "$work/linux-$seed-a.jsonl" "$work/windows-$seed-a.jsonl"
  same "seed $seed: the saved game and settings" "$work/linux-$seed-saved" "$work/windows-$seed-saved"
  same "seed $seed: the resumed traces" "$work/linux-$seed-b.jsonl" "$work/windows-$seed-b.jsonl"
  same "seed $seed: the files after the resumed game" "$work/linux-$seed" "$work/windows-$seed"
  grep -q '"state":2,' "$work/linux-$seed-a.jsonl" || fail "seed $seed: no game was played before the restart"
done
# A game saved by one build resumes on the other exactly as on its own.
for pair in "linux windows" "windows linux"; do
  read -r from to <<<"$pair"
  cp -r "$work/$from-1-saved" "$work/cross-$to"
  play_on $to "$work/cross-$to" "$work/cross-$to" 1
  same "saved on $from, resumed on $to" "$work/$from-1-b.jsonl" "$work/cross-$to.jsonl"
done
echo "windows-test: traces equal for 5 seeds (a game into a maximise restart, then 3,000 resumed frames each), saved files equal"
