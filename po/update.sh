#!/usr/bin/env bash
# Extracts every text the game prints or draws (the Russian texts of the code, marked Tr, TrUtf8, N_
# or T) into po/tumblewick.pot and merges it into each language's catalogue (po/LINGUAS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash po/extract.sh po/tumblewick.pot
while read -r lang; do
  [ -z "$lang" ] || [ "${lang#\#}" != "$lang" ] && continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$lang.po" po/tumblewick.pot
done < po/LINGUAS
