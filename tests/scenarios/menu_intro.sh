#!/usr/bin/env bash
# A fresh start in an empty game folder: the default settings and high-score files appear with
# their exact bytes; 231 intro frames ignore keys and clicks, the menu and the pointer come up on
# frame 231 with the menu tune; then the arrows, Enter and Escape act on the main menu.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game settings records boss

# During the intro: Down, Enter, a click on the first item, Escape. After it: Down twice, Up,
# then Enter on item 2 (options).
cat >"$work/input.txt" <<'IN'
20 key 208
60 key 28
100 mouse 0 3.5
101 click
150 key 1
240 key 208
250 key 208
260 key 200
270 key 28
IN
play 3 280

expect_bytes() {
  local file=$1 expected=$2
  local got
  got=$(od -An -v -tx1 "$file" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$got" = "$expected" ] || { echo "FAIL: $file holds $got" >&2; exit 1; }
}
expect_bytes "$work/game/data/settings.dat" "01 01 01 00 00 00 00 00 00 00 00 00 00 00 58 00 00 00 00 00"
records=""
for row in 1 2 3 4 5 6 7 8 9 10; do
  score=$((1100 - 100 * row))
  records+="04 8b ae b2 b3 00 00 00 00 00 00 00 $(printf '%02x %02x' $((score & 255)) $((score >> 8))) 00 00 "
done
expect_bytes "$work/game/data/records.dat" "${records% }"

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

intro = [rows[f] for f in range(1, 231)]
check(all(r["state"] == 3 for r in intro), "the intro stays in the main menu state")
check(len({r["sprites"] for r in intro[200:]}) == 1, "nothing appears in the last intro frames")
check(not any(r["sounds"] for r in intro), "keys and clicks during the intro make no sound")
check(rows[231]["sprites"] > rows[230]["sprites"] + 16, "the sixteen menu sprites and the pointer appear on frame 231")
check(all(r["music"] and r["music"]["file"] == "sound\\1.xm" for r in rows.values()), "the menu tune plays")
check(rows[240]["sounds"] == ["sound\\mainmenuchg.WAV"], "Down plays the menu-change sound")
check(rows[269]["state"] == 3, "still in the main menu before Enter")
check(rows[270]["state"] == 4, "Enter on item 2 (down, down, up) opens the options")
for message in failures:
    print("FAIL:", message)
sys.exit(1 if failures else 0)
PY
