#!/usr/bin/env bash
# The options through the keyboard: sound off, the boss key captured as Shift+F5, a country typed,
# applied and written to data/settings.dat; then the help pages and the high-score screen open and
# close with Escape.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

# Main menu item 2 (Down, Enter). Options: Down to sound, Right; three times Down to the boss key,
# Enter, Shift+F5; Up to the country, Enter, "в" and "а" typed, Enter; Down Down to "ПРИМЕНИТЬ", Enter. Then the
# main menu's items 3 and 4, each left with Escape.
cat >"$work/input.txt" <<'IN'
240 key 208
242 key 28
250 key 208
252 key 205
254 key 208
256 key 208
258 key 208
260 key 28
262 down 42
264 key 63
266 up 42
268 key 200
270 key 28
272 text "в"
274 text "а"
276 key 28
278 key 208
280 key 208
282 key 28
300 key 208
304 key 28
310 key 1
320 key 208
326 key 28
330 key 1
IN
(cd "$work/game" && "$game/tumblewick-sim" --seed 3 --frames 340 --input "$work/input.txt" \
  --trace "$work/trace.jsonl") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$(tail -n 1 "$work/out")"

# Window, sound off, music on, country "ва" (a0 82 in the font's code), F5 (63) with Shift.
bytes=$(od -An -tx1 -v "$work/game/data/settings.dat" | tr -d ' \n')
expected="01000102a2a000000000000000003f0001000000"
[ "$bytes" = "$expected" ] || fail "settings.dat is $bytes, not $expected"

python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
fails = []
def check(ok, message):
    if not ok: fails.append(message)
check(rows[242]["state"] == 4, "item 2 opens the options")
check(rows[264]["state"] == 4 and "F5+SHIFT" in rows[265]["prints"], "Shift+F5 becomes the boss key: %r" % rows[265]["prints"])
check(rows[270]["state"] == 7, "Enter on the country starts typing")
check(rows[282]["state"] == 3, "ПРИМЕНИТЬ goes back to the main menu")
check(rows[304]["state"] == 10 and any(p.endswith("1000") for p in rows[305]["prints"]), "item 3 shows the table")
check(rows[310]["state"] == 3, "Escape closes the table")
check(rows[326]["state"] == 6 and "Следующая" in rows[327]["prints"], "item 4 shows help")
check(rows[330]["state"] == 3, "Escape closes help")
if fails:
    print("\n".join("FAIL: " + f for f in fails), file=sys.stderr)
    sys.exit(1)
PY
echo "menus_options: ok"
