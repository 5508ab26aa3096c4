#!/usr/bin/env bash
# A game sent to two tumblewick-scores processes sharing one PostgreSQL database (a throw-away cluster
# of scripts/scores-postgres.sh): the game gets its token from one and sends its score to the other,
# as a load balancer may send it; the row is on both servers' pages. Skipped, saying so, when no
# PostgreSQL server is installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"
cluster_script="$(dirname "${BASH_SOURCE[0]}")/../../scripts/scores-postgres.sh"

# Not under $work: the postgres user, which runs the cluster when we are root, must reach it.
cluster=$(mktemp -d -u "${TMPDIR:-/tmp}/tw-pg.XXXXXX")
status=0
url=$(bash "$cluster_script" start "$cluster" 2>"$work/pg-start.log") || status=$?
if [ "$status" = 3 ]; then
  echo "scores_send_postgres: skipped: no PostgreSQL server installed (/usr/lib/postgresql/*/bin)"
  exit 0
fi
[ "$status" = 0 ] || fail "the cluster did not start: $(cat "$work/pg-start.log")"
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done; bash "$cluster_script" stop "$cluster"; rm -rf "$work"' EXIT

start_scores "$url"
first_url=$scores_url first_pid=$scores_pid
start_scores "$url"
second_url=$scores_url

# A front that sends the version request to the first server and everything else to the second.
mkfifo "$work/front.fifo"
python3 - "$first_url" "$second_url" >"$work/front.fifo" <<'PY' &
import http.server, sys, urllib.request, urllib.error
first, second = sys.argv[1], sys.argv[2]
class Front(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        target = (first if "version&" in self.path else second) + self.path
        try:
            reply = urllib.request.urlopen(target, timeout=10)
            status, body = reply.status, reply.read()
        except urllib.error.HTTPError as error:
            status, body = error.code, error.read()
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Front)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
servers+=("$!")
read -r -t 20 front_port <"$work/front.fifo" || fail "the front did not start"

prepare_send
send_game "http://127.0.0.1:$front_port" 700
read -r first after state < <(sending_summary)
[ "$first" = 295 ] || fail "the sending starts on frame $first, not 295"
[ "$state" = 27 ] || fail "after the sending the state is $state, not the notice that it was sent"
python3 - "$first_url" "$second_url" <<'PY'
import json, sys, urllib.request
for base in sys.argv[1:]:
    rows = json.load(urllib.request.urlopen(base + "/api/scores", timeout=10))
    assert [(r["name"], r["score"], r["rank"]) for r in rows] == [("Йцу", 0, 1)], rows
    page = urllib.request.urlopen(base + "/cgi/version.pl?prg=Tumblewick&show&type=0", timeout=10).read().decode("utf-8")
    assert "<td>Йцу</td>" in page, page
PY
grep -q ' GET /cgi/version.pl?version&prg=Tumblewick 200 ' "$work/scores.log" || fail "log: $(cat "$work/scores.log")"
grep -q ' GET /cgi/version.pl?hs&prg=Tumblewick&inf=.* 200 ' "$work/scores.log" || fail "log: $(cat "$work/scores.log")"
stop_scores
scores_pid=$first_pid
stop_scores
if grep -qF "$(cat "$cluster/password")" "$work/scores.log"; then fail "a server logged the database password"; fi
echo "scores_send_postgres: ok"
