#!/usr/bin/env bash
# The game's command line: --help and --version print and exit 0 without opening a window; an
# unknown option is one line on stderr and exit status 2. From the build folder the player's files
# stay beside the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

"$game/tumblewick" --help >"$work/help"
for text in --windowed --fullscreen --help --version; do grep -q -- "$text" "$work/help" || fail "help lacks $text"; done
here=$(realpath "$game")
grep -qx "Game files: *$here" "$work/help" || fail "$(grep Game "$work/help")"
grep -qx "Player files: *$here" "$work/help" || fail "the build folder keeps its files: $(grep Player "$work/help")"

"$game/tumblewick" --version >"$work/version"
grep -qxE 'tumblewick [0-9]+\.[0-9]+\.[0-9]+' "$work/version" || fail "version: $(cat "$work/version")"

# expect_usage_error ARGS...: status 2, nothing on stdout, exactly one line on stderr.
expect_usage_error() {
  local code=0
  "$game/tumblewick" "$@" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" -eq 2 ] || fail "$* -> status $code"
  [ ! -s "$work/out" ] || fail "$* -> printed on stdout"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* -> $(wc -l <"$work/err") lines on stderr"
  grep -q "^tumblewick: " "$work/err" || fail "$* -> $(cat "$work/err")"
}
expect_usage_error --bogus
expect_usage_error --windowed --fullscreen
expect_usage_error extra
echo "command_line: ok"
