#!/usr/bin/env bash
# A game sent to a running tumblewick-scores: the waiting notice, then the notice that it was sent
# for two seconds, then the main menu; the row is on the server's page and in /api/scores with the
# typed name in UTF-8. The server logs one line per request and stops cleanly on SIGTERM, keeping
# the row. A country typed at the name entry outlives a restart at the send question and goes with
# the row. With the server gone, the failure notice.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"

start_scores "$work/scores.sqlite"
prepare_send
send_game "$scores_url" 700
read -r first after state < <(sending_summary)
[ "$first" = 295 ] || fail "the sending starts on frame $first, not 295"
[ "$state" = 27 ] || fail "after the sending the state is $state, not the notice that it was sent"
[ "$after" -le $((295 + 788)) ] || fail "the sending took until frame $after"
python3 - "$work/trace.jsonl" "$after" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
sent = int(sys.argv[2])
notice = [f for f in range(sent, sent + 151) if rows[f]["state"] == 27]
assert notice == list(range(sent, sent + 149)), notice  # two seconds, then the main menu
assert rows[sent + 149]["state"] == 3, rows[sent + 149]["state"]
assert rows[sent + 1]["prints"] == ["Результат", "отправлен!"], rows[sent + 1]["prints"]
assert rows[sent + 1]["music"]["file"].endswith("1.xm"), rows[sent + 1]["music"]
PY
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

# A country typed ("ва"), "OK", then a restart (the maximise command) at the send question: the
# settings file holds the country, and the row sent after the restart carries it.
start_scores "$work/country.sqlite"
prepare_send
cat >"$work/input.txt" <<'IN'
240 key 28   # new game
260 key 1    # Escape: leave the game?
265 key 28   # yes: the name entry
271 text "й"
274 key 28   # end of the name
277 key 208  # the country field
280 text "в"
283 text "а"
286 key 28   # end of the country
289 key 208  # on "OK"
292 key 28   # store: the send question
300 window maximise
IN
(cd "$work/game" && "$game/tumblewick-sim" --seed 5 --frames 400 --input "$work/input.txt") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: restart" ] || fail "$(tail -n 1 "$work/out")"
python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); assert d[3:6] == bytes([2, 0xA2, 0xA0]), d' \
  "$work/game/data/settings.dat" || fail "the country is not in data/settings.dat"
printf '20 key 28   # yes: send\n' >"$work/input.txt"
send_game "$scores_url" 500
python3 - "$scores_url" <<'PY'
import json, sys, urllib.request
rows = json.load(urllib.request.urlopen(sys.argv[1] + "/api/scores", timeout=10))
assert [(r["name"], r["country"]) for r in rows] == [("й", "ва")], rows
PY
stop_scores

# The server gone: the failure notice at once, the row kept in the table.
prepare_send
send_game "$scores_url" 400
read -r first after state < <(sending_summary)
[ "$state" = 25 ] || fail "with the server gone the state is $state, not 25"
echo "scores_send: ok"
