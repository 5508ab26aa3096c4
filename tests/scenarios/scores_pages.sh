#!/usr/bin/env bash
# The score server's pages for players, as a browser and a feed reader get them from the built
# server: the home page with the screenshots the build took (PNG, 800 x 600, found in the pages
# folder beside the server without an option), the table linking back, and the Atom feed, read by
# two XML parsers (libxml2's xmllint and Python's expat), holding the score a game sent in Cyrillic.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"

start_scores "$work/scores.sqlite"
python3 - "$scores_url" "$work/empty.atom" <<'PY'
import sys, urllib.request
open(sys.argv[2], "wb").write(urllib.request.urlopen(sys.argv[1] + "/feed.atom", timeout=10).read())
PY
xmllint --noout --nonet "$work/empty.atom" || fail "the empty feed is not well-formed XML"
prepare_send
send_game "$scores_url" 700
python3 - "$scores_url" "$work/feed.atom" <<'PY'
import re, struct, sys, urllib.request
import xml.etree.ElementTree as ET
base = sys.argv[1]

def get(path, method="GET"):
    request = urllib.request.Request(base + path, method=method)
    with urllib.request.urlopen(request, timeout=10) as reply:
        return reply.status, reply.headers, reply.read()

status, headers, body = get("/")
page = body.decode("utf-8")
assert status == 200 and headers["Content-Type"] == "text/html; charset=utf-8", headers
shots = re.findall(r'<img src="(/static/[a-z]+\.png)"', page)
assert shots == ["/static/menu.png", "/static/play.png", "/static/action.png"], shots
assert '<a href="/cgi/version.pl?prg=Tumblewick&amp;show&amp;type=0">' in page
assert 'href="/feed.atom"' in page
for shot in shots:
    status, headers, png = get(shot)
    assert headers["Content-Type"] == "image/png", (shot, headers["Content-Type"])
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (800, 600), shot
    status, headers, nothing = get(shot, "HEAD")
    assert status == 200 and nothing == b"" and int(headers["Content-Length"]) == len(png), shot

table = get("/cgi/version.pl?prg=Tumblewick&show&type=0")[2].decode("utf-8")
assert '<a class="home" href="/">' in table

# The feed is made again at most every 2 s: the empty one fetched before the game may still be served.
import time
atom = "{http://www.w3.org/2005/Atom}"
deadline = time.monotonic() + 10
while True:
    status, headers, feed = get("/feed.atom")
    root = ET.fromstring(feed)
    if root.findall(atom + "entry") or time.monotonic() > deadline:
        break
    time.sleep(0.25)
assert headers["Content-Type"] == "application/atom+xml; charset=utf-8", headers
open(sys.argv[2], "wb").write(feed)
assert root.tag == atom + "feed", root.tag
for field in ("id", "title", "updated"):
    assert root.find(atom + field) is not None and root.find(atom + field).text, field
entries = root.findall(atom + "entry")
assert len(entries) == 1, len(entries)
entry = entries[0]
assert entry.find(atom + "title").text == "Йцу: 0 points", entry.find(atom + "title").text
assert entry.find(atom + "author/" + atom + "name").text == "Йцу"
assert entry.find(atom + "id").text.startswith("tag:")
assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", entry.find(atom + "updated").text)
PY
xmllint --noout --nonet "$work/feed.atom" || fail "the feed is not well-formed XML"
stop_scores
echo "scores_pages: ok"
