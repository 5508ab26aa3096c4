#!/usr/bin/env bash
# The game's language from the system's locale (the first of LC_ALL, LC_MESSAGES and LANG that is
# set), Russian for ru*, English otherwise, and --language over it; --help tells which. A language
# the game folder lacks is one line on stderr and status 2; a damaged catalogue plays in Russian with
# one line on stderr.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# language ENV... -- ARGS...: the "Language:" line of --help run with that environment.
language() {
  local env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  env -u LC_ALL -u LC_MESSAGES -u LANG "${env[@]}" "$game/tumblewick" "$@" --help | sed -n 's/^Language: *//p'
}
cases=(
  "LANG=ru_RU.UTF-8|ru (the system's)"
  "LANG=en_GB.UTF-8|en (the system's)"
  "LANG=de_DE.UTF-8|en (the system's)"
  "LANG=C|en (the system's)"
  "LANG=ru_RU.UTF-8 LC_MESSAGES=en_US.UTF-8|en (the system's)"
  "LC_MESSAGES=en_US.UTF-8 LC_ALL=ru_RU.UTF-8|ru (the system's)"
  "LANG=ru_RU.UTF-8 LC_ALL=|ru (the system's)"
  "|en (the system's)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r vars expected <<<"$entry"
  read -ra pairs <<<"$vars"
  got=$(language "${pairs[@]}" --)
  [ "$got" = "$expected" ] || fail "$vars: $got"
done
[ "$(language LANG=en_US.UTF-8 -- --language ru)" = "ru (--language)" ] || fail "--language ru"
[ "$(language LANG=ru_RU.UTF-8 -- --language=en)" = "en (--language)" ] || fail "--language=en"
grep -q -- "--language ru|en" <("$game/tumblewick" --help) || fail "--help does not name --language"

code=0
"$game/tumblewick" --language de --help >"$work/out" 2>"$work/err" || code=$?
[ "$code" = 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] || fail "--language de: status $code, $(cat "$work/err")"

# A copy of the game whose English catalogue is damaged plays in Russian and says so once.
mkdir -p "$work/copy"
cp "$game/tumblewick" "$work/copy/"
cp -r "$game/data" "$game/lang" "$work/copy/"
printf 'damaged' >"$work/copy/lang/en/tumblewick.mo"
LANG=en_US.UTF-8 "$work/copy/tumblewick" --help >"$work/out" 2>"$work/err"
grep -qx "Language: *ru (the system's)" "$work/out" || fail "damaged: $(grep Language "$work/out")"
[ "$(wc -l <"$work/err")" = 1 ] && grep -q "lang/en/tumblewick.mo: .*playing in Russian" "$work/err" ||
  fail "damaged: $(cat "$work/err")"
echo "language_choice: ok"
