#!/usr/bin/env bash
# The simulator refuses a malformed input script and bad options with one clear last line and a
# non-zero status, before the game changes any file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

# expect STATUS LAST-LINE-PATTERN ARGS...
expect() {
  local status=$1 pattern=$2
  shift 2
  local code=0
  (cd "$work/game" && "$game/tumblewick-sim" "$@") >"$work/out" 2>/dev/null || code=$?
  local last
  last=$(tail -n 1 "$work/out")
  [ "$code" -eq "$status" ] || fail "$* -> status $code, not $status"
  [[ "$last" == $pattern ]] || fail "$* -> last line '$last'"
}

printf '# menu\n10 key 28\n12 jump 57\n' >"$work/bad.txt"
expect 1 "exit: error input line 3: unknown event 'jump'" --frames 20 --input "$work/bad.txt"
printf '5 mouse 1\n' >"$work/bad2.txt"
expect 1 "exit: error input line 1: *" --frames 20 --input "$work/bad2.txt"
expect 1 "exit: error cannot read input *" --frames 5 --input "$work/missing.txt"
expect 1 "exit: error no game folder *" --frames 5 --dir "$work/nowhere"
expect 2 "exit: error unknown option '--fast'" --fast
expect 2 "exit: error bad value 'x' for --frames" --frames x
[ ! -e "$work/game/data/settings.dat" ] || fail "a refused run wrote the settings"

printf '# a good script\n3 key 28\n4 mouse 0 0\n5 click\n' >"$work/good.txt"
expect 0 "exit: frames" --frames 8 --input "$work/good.txt"
echo "sim_errors: ok"
