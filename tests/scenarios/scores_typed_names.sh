#!/usr/bin/env bash
# A name and a country typed in Latin letters, digits, a blank and a hyphen, with Cyrillic letters
# after them, reach the score server unchanged: its page and /api/scores show them in UTF-8.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"

start_scores "$work/scores.sqlite"
prepare_send
cat >"$work/input.txt" <<'IN'
240 key 28   # new game
260 key 1    # Escape: leave the game?
265 key 28   # yes: the name entry
270 text "Bob-7 Ёж"
274 key 28   # end of the name
277 key 208  # the country field
280 text "UK-1"
283 key 28
286 key 208  # on "OK"
290 key 28   # store: the send question
295 key 28   # yes: send
IN
send_game "$scores_url" 700
python3 - "$scores_url" <<'PY'
import json, sys, urllib.request
base = sys.argv[1]
rows = json.load(urllib.request.urlopen(base + "/api/scores", timeout=10))
assert [(r["name"], r["country"]) for r in rows] == [("Bob-7 Еж", "UK-1")], rows
page = urllib.request.urlopen(base + "/cgi/version.pl?prg=Tumblewick&show&type=0", timeout=10).read().decode("utf-8")
assert "Bob-7 Еж" in page and "UK-1" in page, page
country = urllib.request.urlopen(base + "/api/scores?country=UK-1", timeout=10)
assert [r["name"] for r in json.load(country)] == ["Bob-7 Еж"]
PY
stop_scores
echo "scores_typed_names: ok"
