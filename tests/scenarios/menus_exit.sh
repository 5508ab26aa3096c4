#!/usr/bin/env bash
# Leaving the game: yes to "Выйти из игры?" shows the closing screen of wdata/config.ini, whose exit
# button does nothing while its countdown runs and ends the program after it; without the file the
# program ends at once. The close button asks the same question, starting on "НЕТ".
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

sim() {
  (cd "$work/game" && "$game/tumblewick-sim" --seed 3 --frames "$1" --input "$work/input.txt" \
    --trace "$work/trace.jsonl") >"$work/out"
}

# With the closing screen: Escape asks, Enter answers yes (the dialog starts on yes); a click on the
# exit button (pixels 280..520 x 480..530) during the countdown is ignored, one after it ends the game.
[ -f "$game/wdata/config.ini" ] || fail "the game folder has no wdata/config.ini"
fresh_game
printf '240 key 1\n245 key 28\n250 mouse 0 -8.2\n300 click\n700 click\n' >"$work/input.txt"
sim 2000
[ "$(tail -n 1 "$work/out")" = "exit: end" ] || fail "with the closing screen: $(tail -n 1 "$work/out")"
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
fails = []
def check(ok, message):
    if not ok: fails.append(message)
check(rows[240]["state"] == 9 and "Выйти из игры?" in rows[240]["prints"], "Escape asks to leave: %r" % rows[240]["prints"])
check(rows[245]["state"] == 26, "yes shows the closing screen")
shown = [rows[f]["prints"] for f in range(246, 650) if f in rows]
check(shown[0] == ["5"] and ["1"] in shown, "the countdown runs from 5 to 1: %r" % shown[:2])
check(300 in rows and 301 in rows, "a click during the countdown does not end the game")
check(max(rows) == 700, "the click after the countdown ends the game on its frame, not %d" % max(rows))
if fails:
    print("\n".join("FAIL: " + f for f in fails), file=sys.stderr)
    sys.exit(1)
PY

# Without the file the program ends on the first frame of the closing screen.
fresh_game
rm -rf "$work/game/wdata"
printf '240 key 1\n245 key 28\n' >"$work/input.txt"
sim 2000
[ "$(tail -n 1 "$work/out")" = "exit: end" ] || fail "without the closing screen: $(tail -n 1 "$work/out")"
last=$(tail -n 1 "$work/trace.jsonl" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frame"])')
[ "$last" -le 246 ] || fail "without the closing screen the game ran on to frame $last"

# The close button asks with "НЕТ" selected: Enter keeps the game.
fresh_game
printf '240 window close\n250 key 28\n' >"$work/input.txt"
sim 300
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "after the close button: $(tail -n 1 "$work/out")"
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
assert rows[245]["state"] == 9, "the close button asks to leave: %r" % rows[245]["state"]
assert rows[250]["state"] == 3, "Enter on НЕТ goes back to the main menu: %r" % rows[250]["state"]
PY
echo "menus_exit: ok"
