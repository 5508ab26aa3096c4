#!/usr/bin/env bash
# The asset generator draws a language from its compiled catalogue and refuses one it cannot draw: a
# main-menu label wider than its place, help rows taller than their page, a text without its
# translation. The real English catalogue draws; each case changes one entry of it.
set -euo pipefail
src=$1
build=$2
assetgen="$build/tools/assetgen/assetgen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# draw NAME PO: runs the generator on the catalogue PO as the language "xx"; its status and messages
# land in $work/NAME.status and $work/NAME.err.
draw() {
  local folder="$work/$1"
  mkdir -p "$folder/lang/xx"
  msgfmt --check -o "$folder/lang/xx/tumblewick.mo" "$2"
  set +e
  "$assetgen" "$folder" --languages xx 2>"$work/$1.err"
  echo $? >"$work/$1.status"
  set -e
}

en="$src/po/en.po"
draw real "$en"
[ "$(cat "$work/real.status")" = 0 ] || fail "the English catalogue does not draw: $(cat "$work/real.err")"
[ -s "$work/real/lang/xx/data/MainMenu.dat" ] && [ -s "$work/real/lang/xx/data/over7.png" ] ||
  fail "the language's pictures are not in its folder"

# name | how en.po is changed | what the generator must say
cases=(
  "label|s/^msgstr \"New Game\"$/msgstr \"Start a Brand New Game\"/|main menu item: \"Start a Brand New Game\" does not fit"
  "help|s/^msgstr \"Snowflake: the creatures freeze\"$/msgstr \"$(printf 'Snowflake %.0s' {1..40})\"/|its rows do not fit the page"
  "title|s/^msgstr \"High Scores\"$/msgstr \"The Table of the Very Best Scores\"/|does not fit"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name change expected <<<"$entry"
  sed "$change" "$en" >"$work/$name.po"
  ! cmp -s "$en" "$work/$name.po" || fail "$name: the case changed nothing"
  draw "$name" "$work/$name.po"
  [ "$(cat "$work/$name.status")" = 1 ] || fail "$name: the generator drew it"
  grep -qF "$expected" "$work/$name.err" || fail "$name: $(cat "$work/$name.err")"
done

# A text without its translation.
msggrep --invert-match --msgid --regexp='^ПАУЗА$' "$en" >"$work/missing.po"
draw missing "$work/missing.po"
[ "$(cat "$work/missing.status")" = 1 ] || fail "missing: the generator drew a text it has no translation of"
grep -qF 'no translation of "ПАУЗА"' "$work/missing.err" || fail "missing: $(cat "$work/missing.err")"
echo "catalogue generator: ok"
