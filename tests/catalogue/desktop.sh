#!/usr/bin/env bash
# The desktop entry's and the AppStream file's texts (English, in tools/desktop) against their
# catalogues po/desktop/LL.po: every text translated, none left over, and msgfmt writes each
# language into both files (Name[ru]=..., <summary xml:lang="ru">), the way the install can make them.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$src/po/desktop/extract.sh" "$work/desktop.pot" 2>/dev/null
[ "$(grep -c '^msgid' "$work/desktop.pot")" -ge 5 ] || fail "the extraction found too few texts"
while read -r lang; do
  case "$lang" in "" | \#*) continue ;; esac
  po="$src/po/desktop/$lang.po"
  msgfmt --check -o /dev/null "$po" || fail "desktop/$lang.po: msgfmt --check"
  msgcmp "$po" "$work/desktop.pot" || fail "desktop/$lang.po lacks translations of tools/desktop (po/desktop/extract.sh)"
  msgcmp --use-untranslated "$work/desktop.pot" "$po" || fail "desktop/$lang.po has texts tools/desktop no longer has"
done <"$src/po/desktop/LINGUAS"

msgfmt --desktop --template="$src/tools/desktop/tumblewick.desktop" -d "$src/po/desktop" -o "$work/tumblewick.desktop"
msgfmt --xml --template="$src/tools/desktop/tumblewick.metainfo.xml.in" -d "$src/po/desktop" -o "$work/metainfo.xml"
grep -qx 'GenericName\[ru\]=Аркадный платформер' "$work/tumblewick.desktop" || fail "no Russian GenericName"
grep -q '^Comment\[ru\]=' "$work/tumblewick.desktop" || fail "no Russian Comment"
grep -q '<summary xml:lang="ru">' "$work/metainfo.xml" || fail "no Russian summary"
[ "$(grep -c '<p xml:lang="ru">' "$work/metainfo.xml")" = "$(grep -c '<p>' "$src/tools/desktop/tumblewick.metainfo.xml.in")" ] ||
  fail "not every paragraph of the description in Russian"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/tumblewick.desktop" || fail "the translated desktop entry does not validate"
fi
echo "catalogue desktop: ok"
