#!/usr/bin/env bash
# Fuzzes one target, or every target, for a while:
#
#   scripts/fuzz.sh TARGET|all SECONDS [BUILD_DIR]
#
# TARGET is a name of tests/fuzz/fuzz_TARGET.cpp (pack, dds, font, settings, records, boss, config,
# ...). BUILD_DIR (default build-sanitize) is configured with -DTW_FUZZ=ON and clang. The seed corpus
# tests/fuzz/corpus/TARGET is copied into a scratch corpus, so the inputs libFuzzer finds stay out of
# the repository; a failing input is kept as BUILD_DIR/fuzz/findings/TARGET-crash-... Prints one line
# per target: executions, seconds, findings. Exit status 1 when a target found something.
# TW_FUZZ_RUNS=N also ends each target after N executions (whichever comes first).
# TW_FUZZ_TIMEOUT=S (default 10) is the wall time one input may take before it counts as a hang;
# raise it for a long run in the background that other work may hold up (or that is paused).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: scripts/fuzz.sh TARGET|all SECONDS [BUILD_DIR]" >&2; exit 2; }
target=$1
seconds=$2
build="${3:-build-sanitize}"
fuzz_dir="$PWD/$build/fuzz"
[ -d "$fuzz_dir" ] || { echo "fuzz: no $fuzz_dir (configure with -DTW_FUZZ=ON and clang)" >&2; exit 2; }

if [ "$target" = all ]; then
  targets=$(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
else
  targets=$target
fi

export SDL_AUDIODRIVER=dummy
# The targets write their inputs as game files: on a memory file system the game's fsync costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0}"
mkdir -p "$fuzz_dir/findings"
status=0
for name in $targets; do
  program="$fuzz_dir/fuzz_$name"
  [ -x "$program" ] || { echo "fuzz: no target $name" >&2; exit 2; }
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$name"/* "$corpus/"
  log="$fuzz_dir/findings/$name.log"
  runs_limit=()
  [ -n "${TW_FUZZ_RUNS:-}" ] && runs_limit=(-runs="$TW_FUZZ_RUNS")
  started=$SECONDS
  set +e
  "$program" -max_total_time="$seconds" "${runs_limit[@]}" -timeout="${TW_FUZZ_TIMEOUT:-10}" -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/findings/$name-" "$corpus" >"$log" 2>&1
  result=$?
  set -e
  took=$((SECONDS - started))
  rm -rf "$corpus"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $result -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} executions in $took s, 0 findings"
  else
    status=1
    echo "fuzz $name: FINDING after ${runs:-?} executions; see $log:"
    grep -E 'ERROR|SUMMARY|fuzz: |Test unit written' "$log" | head -n 8
  fi
done
exit $status
