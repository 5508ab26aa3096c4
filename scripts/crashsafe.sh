#!/usr/bin/env bash
# Crash-safe files, checked the hard way.
#
#   scripts/crashsafe.sh [ROUNDS] [BUILD_DIR]
#
# 1. Kill -9: ROUNDS times (default 1000, at most 1000) a process rewrites "data\settings.dat",
#    "data\records.dat" with its backup, the five saved-game files and "data\boss.dat" in a loop
#    with the game's own writers and is killed with SIGKILL at a random moment; after each round
#    every file must be whole (the complete old or the complete new record, never short, empty or
#    mixed, never an older round), the game's start-up reader must get a good high-score table, and
#    a restart record on disk must name a saved game that the reader takes whole (all five files of
#    the record's round); without one, no game is resumed.
# 2. A read-only game folder and a full disk: the simulator plays a game to a new high score and
#    stores it; the game keeps running to the end of the script, says what it could not save on one
#    stderr line per failed save, and the files that were there stay byte for byte as they were.
# Prints one line of figures per part; exit status 1 on the first fault.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS="${1:-1000}"
BUILD_DIR="${2:-build}"
[ "$ROUNDS" -le 1000 ] || { echo "crashsafe: at most 1000 rounds" >&2; exit 2; }
churn="$PWD/$BUILD_DIR/tests/tw_file_churn"
sim="$PWD/$BUILD_DIR/game/tumblewick-sim"
game="$PWD/$BUILD_DIR/game"
sums="$PWD/$BUILD_DIR/assets.sha256"
[ -x "$churn" ] && [ -x "$sim" ] && [ -f "$sums" ] || { echo "crashsafe: build $BUILD_DIR first" >&2; exit 2; }

work=$(mktemp -d)
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "crashsafe: $*" >&2; exit 1; }

# --- 1. kill -9 rounds -------------------------------------------------------------------------
mkdir -p "$work/churn/data"
: >"$work/last"
killed_writing=0
for ((round = 1; round <= ROUNDS; round++)); do
  "$churn" write "$work/churn" &
  pid=$!
  # 0 to 150 ms: from before the first write to well inside the loop of writes (a round of ten
  # files, each written and synced, takes some 30 ms on a disk).
  sleep "$(printf '0.%03d' $((RANDOM % 151)))"
  kill -KILL "$pid" 2>/dev/null || fail "round $round: the writer had stopped by itself"
  wait "$pid" 2>/dev/null || true
  ls "$work/churn/data/"*.tmp-* >/dev/null 2>&1 && killed_writing=$((killed_writing + 1))
  "$churn" check "$work/churn" "$work/last" >"$work/figures" || fail "round $round: a torn file"
done
echo "crashsafe: $ROUNDS kill -9 rounds, $killed_writing killed in the middle of a write (a temporary file" \
  "left), 0 torn files; last rounds on disk: $(cat "$work/figures")"

# --- 2. read-only folder and full disk --------------------------------------------------------
# A game folder of its own: the generated pictures and sounds linked in, data/ a real folder.
# Its high-score table is not the default one (every row 5000 points), so that clearing it shows.
make_game() {
  local dir=$1 row
  mkdir -p "$dir/data"
  row='\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x88\x13\x00\x00'
  printf "$row$row$row$row$row$row$row$row$row$row" >"$dir/data/records.dat"
  # Only what the generator made: a game played from the build folder leaves the player's files
  # (settings, high scores, saved game) in its data/, and they are not this folder's.
  for f in "$game/data/"*; do
    if grep -q "  $f\(/\|\$\)" "$sums"; then ln -s "$f" "$dir/data/"; fi
  done
  ln -s "$game/sound" "$dir/sound"
}

# Two runs, each with one save: the options applied with the sound flipped (rewrites
# "data\settings.dat"), and the high-score table cleared from the high-score screen (rewrites
# "data\records.dat" and its backup). A failed save leaves the screen where it was, so each save
# has a run of its own.
cat >"$work/options.txt" <<'INPUT'
240 key 208    # main menu: down to the options
250 key 28
270 key 208    # sound
280 key 205    # flipped
290 key 208
300 key 208
310 key 208
320 key 208    # apply
330 key 28
INPUT
cat >"$work/records.txt" <<'INPUT'
240 key 208    # main menu: down to the high scores
250 key 208
260 key 28
280 key 208    # clear the table
290 key 28
310 key 203    # yes
320 key 28
INPUT

# run_sim DIR TAG [FSIZE]: both runs in DIR (under a file size limit of FSIZE blocks when given;
# DIR's parent is the per-user data folder);
# their stderr together in $work/TAG.err. The output goes through a pipe, which no limit stops.
run_sim() {
  local dir=$1 tag=$2 limit=${3:-unlimited}
  : >"$work/$tag.err"
  for save in options records; do
    { (cd "$dir" && ulimit -f "$limit" && XDG_DATA_HOME="$(dirname "$dir")" exec "$sim" --frames 400 --input "$work/$save.txt") 2>&1 1>&3 |
      cat >>"$work/$tag.err"; } 3>&1 | cat >"$work/$tag.out"
    [ "$(tail -n 1 "$work/$tag.out")" = "exit: frames" ] ||
      fail "$tag: the game stopped: $(tail -n 1 "$work/$tag.out") $(cat "$work/$tag.err")"
  done
}

# A first run writes the good files; the faulty runs must leave them exactly as they are.
snapshot() { (cd "$1/data" && for f in settings.dat records.dat records.dat.bak; do
  [ -e "$f" ] && cksum "$f"; done) }

check_kept() {
  local dir=$1 tag=$2 before=$3
  local lines
  lines=$(grep -c '^tumblewick: not saved: ' "$work/$tag.err" || true)
  [ "$lines" -eq 2 ] || fail "$tag: $lines stderr lines about the files it could not save, not one per save"
  [ "$lines" -eq "$(wc -l <"$work/$tag.err")" ] || fail "$tag: stderr has other lines: $(cat "$work/$tag.err")"
  [ "$(snapshot "$dir")" = "$before" ] || fail "$tag: a good file was changed"
  ls "$dir/data/"*.tmp-* >/dev/null 2>&1 && fail "$tag: a temporary file was left"
  echo "crashsafe: $tag: the game ran on to the end, good files unchanged, one stderr line per failed save:"
  sed 's/^/  /' "$work/$tag.err"
}

# The writable first runs must have saved both: the sound off and the default table (1000 points
# in row 1).
first_saved() {
  [ "$(od -An -tu1 -j1 -N1 "$1/data/settings.dat" | tr -d ' ')" = 0 ] || fail "the options were not saved"
  [ "$(od -An -td4 -j12 -N4 "$1/data/records.dat" | tr -d ' ')" = 1000 ] || fail "the table was not saved"
  [ -s "$1/data/records.dat.bak" ] || fail "no backup of the table"
}

can_mount=0
if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/probe" && mount -t tmpfs -o size=1m tmpfs "$work/probe" 2>/dev/null; then
  umount "$work/probe"
  can_mount=1
fi

# Read-only: a tmpfs remounted read-only (root ignores file modes), or the folder's modes otherwise.
# A game folder the game cannot write sends the player's files to $XDG_DATA_HOME/tumblewick; the
# folder is named so that this is the same read-only folder, whose saves must then fail.
ro="$work/tumblewick"
if [ $can_mount -eq 1 ]; then
  mkdir -p "$ro" && mount -t tmpfs -o size=4m tmpfs "$ro" && mounted+=("$ro")
fi
make_game "$ro"
run_sim "$ro" first
first_saved "$ro"
before=$(snapshot "$ro")
if [ $can_mount -eq 1 ]; then mount -o remount,ro "$ro"; else chmod -R a-w "$ro/data"; fi
run_sim "$ro" read-only
check_kept "$ro" read-only "$before"

# Full disk: a tiny tmpfs filled up, or a file size limit of 0 blocks otherwise.
full="$work/full"
if [ $can_mount -eq 1 ]; then
  mkdir -p "$full" && mount -t tmpfs -o size=64k tmpfs "$full" && mounted+=("$full")
  make_game "$full"
  run_sim "$full" first-full
  first_saved "$full"
  before=$(snapshot "$full")
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true
  run_sim "$full" full-disk
else
  make_game "$full"
  run_sim "$full" first-full
  first_saved "$full"
  before=$(snapshot "$full")
  run_sim "$full" full-disk 0
fi
check_kept "$full" full-disk "$before"
