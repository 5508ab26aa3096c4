#!/usr/bin/env bash
# The spaceman under scripted keys: three frames of walking at 0.12 a frame, a shot, a jump of
# 5.45 units that lands back on its platform, and a walk off the edge that costs a life.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

# Enter after the intro; the walk-out ends on frame 442. Right for three frames, Ctrl, Up, then
# Right held until the hero has walked off the platform and fallen off the bottom.
printf '240 key 28\n450 down 205\n453 up 205\n455 key 29\n460 key 200\n600 down 205\n700 up 205\n' >"$work/input.txt"
play 5 700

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

def hero(f):
    return rows[f]["hero"]

stand = hero(449)
check(abs(stand["x"] + 7.6) < 1e-4 and abs(stand["y"] + 8.1) < 1e-4, "the walk-out leaves the hero at (-7.6, -8.1)")
for f in (450, 451, 452):
    check(abs(hero(f)["x"] - hero(f - 1)["x"] - 0.12) < 1e-4 and hero(f)["walking"], "walks 0.12 in frame %d" % f)
check(not hero(453)["walking"] and hero(453)["x"] == hero(452)["x"], "stops when Right is released")
check("sound\\shoot.wav" in rows[455]["sounds"], "Ctrl fires")
check("sound\\hero_jump.wav" in rows[460]["sounds"] and hero(460)["jumpStart"], "Up takes off")

airborne = [f for f in range(460, 600) if hero(f)["rising"] or hero(f)["falling"]]
peak = max(hero(f)["y"] for f in airborne)
check(abs(peak - (stand["y"] + 5.45)) < 1e-3, "the jump rises 5.45: %.4f" % (peak - stand["y"]))
rising = [f for f in airborne if hero(f)["rising"]]
check(len(rising) == 42, "42 updates of rise: %d" % len(rising))
landed = hero(airborne[-1] + 1)
check(landed["landing"] and abs(landed["y"] + 8.15) < 1e-4, "lands 0.05 above the platform top")
check(not any(hero(f)["landing"] for f in range(airborne[-1] + 20, 600)), "then stands")

lost = [f for f in range(600, 700) if rows[f]["lives"] == 2]
check(lost and "sound\\die.wav" in rows[lost[0]]["sounds"], "walking off the edge and out of the screen costs a life")
if lost:
    back = hero(lost[0])
    check(abs(back["x"] + 10) < 1e-4 and abs(back["y"] + 8.1) < 1e-4, "back at the walk-out place")

for message in failures:
    print("FAIL:", message, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
