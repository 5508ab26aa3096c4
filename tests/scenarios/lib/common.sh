# Sourced by the scenario scripts (kept out of tests/scenarios/*.sh so that it is not a test itself).
# $1 is the game folder; everything the scenario writes goes to $work, removed on exit.
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# clear_run_files [NAME...]: deletes data/NAME.dat* (by default every file a game run writes).
clear_run_files() {
  local names=${*:-settings records boss game hero platforms bonuses enemies window}
  find "$work/game/data" -maxdepth 1 -type f -iregex ".*/\\(${names// /\\|}\\)\\.dat.*" -delete
}

# fresh_game [NAME...]: $work/game holds the generated assets only, without the files clear_run_files
# deletes.
fresh_game() {
  rm -rf "$work/game"
  mkdir "$work/game"
  for folder in data sound wdata lang; do
    if [ -d "$game/$folder" ]; then cp -r "$game/$folder" "$work/game/"; fi
  done
  clear_run_files "$@"
}

# play SEED FRAMES: runs $work/input.txt in $work/game into $work/trace.jsonl, which must end on the
# frame count.
play() {
  (cd "$work/game" && "$game/tumblewick-sim" --seed "$1" --frames "$2" --input "$work/input.txt" \
    --trace "$work/trace.jsonl") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$(tail -n 1 "$work/out")"
}
