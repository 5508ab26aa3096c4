#!/usr/bin/env bash
# Writes the catalogue template OUT.pot from the sources: the game's prints (src/) and the texts the
# asset generator draws (tools/assetgen/).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$1"
find src tools/assetgen -name '*.cpp' | LC_ALL=C sort > "$out.files"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrUtf8 --keyword=N_ --keyword=T \
  --add-comments=TRANSLATORS: --sort-by-file --package-name=Tumblewick --msgid-bugs-address= \
  --files-from="$out.files" --output="$out"
rm -f "$out.files"
