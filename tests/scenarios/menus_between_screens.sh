#!/usr/bin/env bash
# Between the screens, as a player runs into them: leaving a game for the menu leaves no
# text of it behind; leaving during the ship's descent shows the menu from the resting view; a level
# replayed after a time-over rings the sand clock's warning once, not twice; the shipped link files
# open their pages on the score server in use.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# Yes to "Выйти в меню?" after a while of play: from then on nothing is printed over the menu.
fresh_game
printf '240 key 28\n620 key 1\n630 key 28\n' >"$work/input.txt"
play 1 700
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
assert "Выйти в меню?" in rows[629]["prints"], rows[629]["prints"]
for f in range(630, 701):
    assert rows[f]["state"] == 3, (f, rows[f]["state"])
    assert rows[f]["prints"] == [], (f, rows[f]["prints"])
PY

# Yes during the descent: the top of the menu shows sky, not the black band of a raised view.
fresh_game
printf '240 key 28\n330 key 1\n340 key 28\n' >"$work/input.txt"
(cd "$work/game" && "$game/tumblewick-sim" --seed 1 --frames 400 --input "$work/input.txt" \
  --shot "400:$work/menu.png") >"$work/out"
python3 - "$work/menu.png" <<'PY'
import struct, sys, zlib

def rows_of(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    bpp = 3 if colour == 2 else 4
    raw, stride, out, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return out

picture = rows_of(sys.argv[1])
dark = [y for y in range(0, 100) if max(max(p) for p in picture[y][600:800]) < 40]
assert not dark, "rows %d..%d at the top right are black: the view is still raised" % (dark[0], dark[-1])
PY

# Left standing (seed 15), the hero loses level 1 to the clock and replays it: on the replay the
# warning rings once as the glass enters its red pictures and then once per 63-frame pulse.
fresh_game
printf '240 key 28\n' >"$work/input.txt"
play 15 9900
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
rings = [r["frame"] for r in rows if "sound\\out_time.wav" in r["sounds"]]
replay = [r["frame"] for r in rows if r["state"] == 2 and r["lives"] == 2]
assert replay, "the clock never ran out"
later = [f for f in rings if f > replay[0]]
assert later, "no warning on the replayed level"
gaps = [b - a for a, b in zip(later, later[1:])]
assert len(later) >= 2 and all(gap >= 62 for gap in gaps), "warnings on the replay at %r" % later
PY

# The link items open the shipped link files: a letter to a friend, the feed of new high scores and
# the game's home page on the default score server; with "data/server.txt" naming another server,
# the same pages there, and the letter as it was.
for server in "" "https://scores.example.org/tw/"; do
  fresh_game
  for link in moregames tellafriend subscribe play; do
    cp "$game/$link.url" "$work/game/" || fail "no $link.url in the game folder"
  done
  if [ -n "$server" ]; then printf '%s\r\n' "$server" >"$work/game/data/server.txt"; fi
  printf '240 mouse -12 -8.3\n245 click\n260 window restore\n270 mouse -12 -10.4\n275 click\n280 window restore\n290 mouse -0.1 -7\n295 click\n' >"$work/input.txt"
  play 1 320
  python3 - "$work/trace.jsonl" "${server%/}" <<'PY'
import json, sys
base = sys.argv[2] or "http://127.0.0.1:8075"
opened = [a for r in map(json.loads, open(sys.argv[1])) for a in r["opened"]]
assert len(opened) == 3, opened
assert opened[0].startswith("mailto:?subject="), opened[0]
assert opened[1] == base + "/feed.atom", opened[1]
assert opened[2] == base + "/", opened[2]
PY

  # The closing screen's button (pixels 230..570 x 380..444) and the end after its countdown open the
  # home page too.
  printf '240 key 1\n245 key 28\n250 mouse 0 -4.5\n255 click\n260 mouse 0 -8.2\n700 click\n' >"$work/input.txt"
  (cd "$work/game" && "$game/tumblewick-sim" --seed 1 --frames 2000 --input "$work/input.txt" \
    --trace "$work/trace.jsonl") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: end" ] || fail "the closing screen: $(tail -n 1 "$work/out")"
  python3 - "$work/trace.jsonl" "${server%/}" <<'PY'
import json, sys
base = sys.argv[2] or "http://127.0.0.1:8075"
opened = [(r["frame"], a) for r in map(json.loads, open(sys.argv[1])) for a in r["opened"]]
assert opened == [(255, base + "/"), (700, base + "/")], opened
PY
done
echo "menus_between_screens: ok"
