#!/usr/bin/env bash
# A game sent to a running tumblewick-scores: the waiting notice, then the main menu; the row is on
# the server's page and in /api/scores with the typed name in UTF-8. The server logs one line per
# request and stops cleanly on SIGTERM, keeping the row. With the server gone, the failure notice.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"

start_scores "$work/scores.sqlite"
prepare_send
send_game "$scores_url" 700
read -r first after state < <(sending_summary)
[ "$first" = 295 ] || fail "the sending starts on frame $first, not 295"
[ "$state" = 3 ] || fail "after the sending the state is $state, not the main menu"
[ "$after" -le $((295 + 788)) ] || fail "the sending took until frame $after"
python3 - "$scores_url" <<'PY'
import json, sys, urllib.request
base = sys.argv[1]
rows = json.load(urllib.request.urlopen(base + "/api/scores", timeout=10))
assert [(r["name"], r["score"], r["rank"]) for r in rows] == [("Йцу", 0, 1)], rows
page = urllib.request.urlopen(base + "/cgi/version.pl?prg=Tumblewick&show&type=0", timeout=10).read().decode("utf-8")
assert "<td>Йцу</td>" in page, page
PY
stop_scores
grep -q "stopped" "$work/scores.log" || fail "no clean stop in the server's log"
[ "$(grep -c ' GET /cgi/version.pl?version&prg=Tumblewick 200 ' "$work/scores.log")" = 1 ] || fail "log: $(cat "$work/scores.log")"
[ "$(grep -c ' GET /cgi/version.pl?hs&prg=Tumblewick&inf=.* 200 ' "$work/scores.log")" = 1 ] || fail "log: $(cat "$work/scores.log")"
# The row outlives the server.
start_scores "$work/scores.sqlite"
python3 -c 'import json,sys,urllib.request; assert json.load(urllib.request.urlopen(sys.argv[1]+"/api/scores", timeout=10))[0]["name"] == "Йцу"' "$scores_url"
stop_scores

# The server gone: the failure notice at once, the row kept in the table.
prepare_send
send_game "$scores_url" 400
read -r first after state < <(sending_summary)
[ "$state" = 25 ] || fail "with the server gone the state is $state, not 25"
echo "scores_send: ok"
