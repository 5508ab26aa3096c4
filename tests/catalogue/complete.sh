#!/usr/bin/env bash
# The catalogues against the code: every text the game prints or the asset generator draws is in
# po/tumblewick.pot and translated (not fuzzy, not empty) in each language's po/LL.po, and neither
# holds a text the code no longer has; each translation of a printed text is in the font's code, and
# a row of key names keeps its number of names.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$src/po/extract.sh" "$work/code.pot" 2>/dev/null
[ "$(grep -c '^msgid' "$work/code.pot")" -gt 90 ] || fail "the extraction found too few texts"
msgcmp --use-untranslated "$src/po/tumblewick.pot" "$work/code.pot" || fail "po/tumblewick.pot lacks texts of the code (po/update.sh)"
msgcmp --use-untranslated "$work/code.pot" "$src/po/tumblewick.pot" || fail "po/tumblewick.pot has texts the code no longer has (po/update.sh)"

while read -r lang; do
  case "$lang" in "" | \#*) continue ;; esac
  po="$src/po/$lang.po"
  msgfmt --check -o /dev/null "$po" || fail "$lang.po: msgfmt --check"
  msgcmp "$po" "$work/code.pot" || fail "$lang.po lacks translations"
  msgcmp --use-untranslated "$work/code.pot" "$po" || fail "$lang.po has texts the code no longer has"
  msgexec -i "$po" bash "$src/tests/catalogue/entry.sh" >"$work/entries" || true
  msggrep --location='src/*/*' --location='src/*/*/*' "$po" >"$work/printed.po"
  msgexec -i "$work/printed.po" bash "$src/tests/catalogue/entry.sh" printed >>"$work/entries" || true
  if grep -q . "$work/entries"; then
    sed "s/^/$lang.po: /" "$work/entries" >&2
    fail "$lang.po has translations the game cannot show"
  fi
done <"$src/po/LINGUAS"
echo "catalogue complete: ok"
