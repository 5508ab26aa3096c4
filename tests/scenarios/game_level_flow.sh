#!/usr/bin/env bash
# A whole game with the hero standing still: Enter on the main menu starts level 1 in that frame
# and its update runs from the next (ship 160 frames, walk-out 40), pause freezes the clock, each
# time-over shows its message for 154 frames and rebuilds level 1 with a life less, and the end of
# the game (by the clock or by a walker's bite) is followed 75 frames later by the wait state and
# 150 frames after that by the main menu. Seed 15 lets the clock run out at least once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

# The intro ends on frame 231; Enter, then P twice.
printf '240 key 28\n490 key 25\n540 key 25\n' >"$work/input.txt"
play 15 17400

python3 - "$work/trace.jsonl" <<'PY'
import json, sys

rows = {}
for line in open(sys.argv[1]):
    row = json.loads(line)
    rows[row["frame"]] = row
failures = []

def check(ok, message):
    if not ok:
        failures.append(message)

start = 240
check(rows[start - 1]["level"] is None, "no game before Enter")
first = rows[start]
check(first["state"] == 2 and first["level"] == 1 and first["lives"] == 3 and first["score"] == 0,
      "Enter starts level 1 with 3 lives in its frame: %r" % ((first["state"], first["level"], first["lives"]),))
check(abs(first["timeLeft"] - 70) < 1e-9, "level 1 has 70 units of time")
check(len(first["platforms"]) == 13, "13 platforms")
check("sound\\UFO.wav" in first["sounds"], "the ship's sound plays")
check(first["music"] and first["music"]["file"] == "sound\\2.xm", "the game tune plays")

walking = [f for f in range(start, start + 300) if rows[f]["hero"]["walking"]]
check(walking and walking[0] == start + 161 and walking[-1] == start + 201,
      "walk-out from frame +161 to +201, after 160 frames of descent: %r" % (walking[:1] + walking[-1:],))
check(rows[start + 202]["timeLeft"] == 70 and rows[start + 203]["timeLeft"] < 70, "the clock starts after the arrival")

check(rows[490]["state"] == 12 and rows[539]["state"] == 12 and rows[540]["state"] == 2, "P pauses and resumes")
check(rows[490]["timeLeft"] == rows[539]["timeLeft"], "the clock stands during the pause")

# Each run of frames that shows the message.
runs, begin = [], None
for f in sorted(rows):
    shown = "TIME IS OVER!" in rows[f]["prints"]
    if shown and begin is None:
        begin = f
    if not shown and begin is not None:
        runs.append((begin, f - begin))
        begin = None
check(runs and all(length == 154 for _, length in runs), "messages of 154 frames: %r" % runs)
for begin, length in runs:
    before, after = rows[begin - 1], rows[begin + length]
    if before["lives"] > 1:
        check(after["level"] == 1 and after["lives"] == before["lives"] - 1 and after["timeLeft"] == 70,
              "time over at frame %d rebuilds level 1 with a life less" % begin)

# The end of the game: the numbers are no longer printed.
ends = [f for f in sorted(rows) if f > start and rows[f]["state"] == 2 and rows[f]["prints"] == []]
check(ends, "the game ends")
if ends:
    end = ends[0]
    check(rows[end - 1]["lives"] == 1, "the game ends on the last life")
    check(rows[end + 74]["state"] == 2 and rows[end + 75]["state"] == 23, "the first game-over timer after 1 s")
    check(rows[end + 224]["state"] == 23 and rows[end + 225]["state"] == 3, "the second after 2 s more")
    menu = rows[end + 225]
    check(menu["menuScene"] and menu["level"] == 0 and menu["lives"] == 3 and menu["score"] == 0,
          "back in the menus with the game reset")
    check(menu["music"] and menu["music"]["file"] == "sound\\1.xm", "the menu tune again")

for message in failures:
    print("FAIL:", message, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
