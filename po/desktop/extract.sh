#!/usr/bin/env bash
# Writes the template OUT.pot of the desktop entry's and the AppStream file's texts (tools/desktop),
# whose own language is English: their catalogues (po/desktop/LL.po) translate from English, and
# msgfmt --desktop and --xml write the translations into the installed files.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$1"
xgettext --language=Desktop --package-name=Tumblewick --msgid-bugs-address= --output="$out.desktop.pot" \
  tools/desktop/tumblewick.desktop
xgettext --its=/usr/share/gettext/its/metainfo.its --package-name=Tumblewick --msgid-bugs-address= \
  --output="$out.metainfo.pot" tools/desktop/tumblewick.metainfo.xml.in
# The summary and the name are the desktop entry's Comment and Name: one entry each.
msgcat --use-first "$out.desktop.pot" "$out.metainfo.pot" --output-file="$out"
rm -f "$out.desktop.pot" "$out.metainfo.pot"
