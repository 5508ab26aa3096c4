#!/usr/bin/env bash
# After texts change in the code or in tools/desktop: extracts the templates again (the game's texts,
# marked Tr, TrUtf8, N_ or T, into po/tumblewick.pot; the desktop entry's and AppStream file's into
# po/desktop/tumblewick-desktop.pot) and merges them into every language's catalogue, where new
# texts then wait, untranslated, for the translator (the catalogue tests fail until they are done).
set -euo pipefail
cd "$(dirname "$0")/.."
merge() {  # TEMPLATE FOLDER
  while read -r lang; do
    case "$lang" in "" | \#*) continue ;; esac
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$2/$lang.po" "$1"
  done <"$2/LINGUAS"
}
bash po/extract.sh "$PWD/po/tumblewick.pot"
merge po/tumblewick.pot po
bash po/desktop/extract.sh "$PWD/po/desktop/tumblewick-desktop.pot"
merge po/desktop/tumblewick-desktop.pot po/desktop
