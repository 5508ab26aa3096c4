#!/usr/bin/env bash
# The maximise command in the middle of a game: the run stops with "exit: restart", the five saved
# files hold the last traced frame exactly (10-byte reals), the settings hold the other mode, and
# the next run resumes the same game. Tried during the descent, while walking, in mid-jump, while a
# walker is in flight and while paused. Then a damaged saved game starts afresh at the main menu.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

seed=3
# Enter after the intro; after the arrival (frame 442) walk right, jump, fire, walk back, jump,
# pause for a while and go on.
cat >"$work/script.txt" <<'EOF'
240 key 28
450 down 205
470 up 205
475 key 200
500 key 29
520 down 203
560 up 203
565 key 200
620 key 25
660 key 25
700 down 205
760 up 205
780 key 200
EOF

fresh_game
cp "$work/script.txt" "$work/input.txt"
play $seed 1400
cp "$work/trace.jsonl" "$work/baseline.jsonl"

# The moments to try, found in the uninterrupted run.
python3 - "$work/baseline.jsonl" >"$work/moments" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
def first(test, name):
    for row in rows:
        if row["state"] in (2, 12) and row["hero"] is not None and test(row):
            print(name, row["frame"] + 1)
            return
    print("FAIL: no frame " + name, file=sys.stderr)
    sys.exit(1)
first(lambda r: r["frame"] > 300 and r["frame"] < 390, "descent")
first(lambda r: r["hero"]["walking"] and r["frame"] > 455, "walking")
first(lambda r: r["hero"]["rising"] and r["frame"] > 480, "mid-jump")
first(lambda r: r["frame"] > 450 and any(e["inFlight"] for e in r["enemies"]), "walker-in-flight")
first(lambda r: r["state"] == 12 and r["frame"] > 630, "paused")
PY

while read -r name frame; do
  fresh_game
  { cat "$work/script.txt"; echo "$frame window maximise"; } >"$work/input.txt"
  (cd "$work/game" && "$game/tumblewick-sim" --seed $seed --frames 1400 --input "$work/input.txt" \
    --trace "$work/before.jsonl") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: restart" ] || fail "$name: $(tail -n 1 "$work/out")"
  (cd "$work/game" && "$game/tumblewick-sim" --seed 99 --frames 2 --trace "$work/after.jsonl") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$name, resumed: $(tail -n 1 "$work/out")"
  python3 - "$name" "$work/before.jsonl" "$work/after.jsonl" "$work/game/data" <<'PY'
import json, math, os, struct, sys

name, before_file, after_file, data = sys.argv[1:5]
last = [json.loads(line) for line in open(before_file)][-1]
resumed = json.loads(open(after_file).readline())
failures = []

def check(ok, message):
    if not ok:
        failures.append(message)

def real(raw, at):
    significand, exponent = struct.unpack_from("<QH", raw, at)
    sign = -1.0 if exponent & 0x8000 else 1.0
    exponent &= 0x7FFF
    if significand == 0:
        return 0.0 * sign
    return sign * math.ldexp(significand, (exponent or 1) - 16383 - 63)

def read(file):
    with open(os.path.join(data, file), "rb") as f:
        return f.read()

def near(a, b, eps=1e-9):
    return abs(a - b) <= eps

game, hero = read("game.dat"), read("hero.dat")
platforms, bonuses, enemies = read("platforms.dat"), read("bonuses.dat"), read("enemies.dat")
check(len(game) == 152 and len(hero) == 96, "one record of game and hero")
check(len(platforms) == 64 * len(last["platforms"]), "64 bytes per platform")
check(len(bonuses) == 56 * len(last["bonuses"]), "56 bytes per bonus")
check(len(enemies) == 2456 * len(last["enemies"]), "2,456 bytes per walker")
level, score, _, lives = struct.unpack_from("<iiii", game, 0)
check((level, score, lives) == (last["level"], last["score"], last["lives"]), "level, score and lives saved")
check(near(real(game, 104), last["timeLeft"]), "time left saved")
check(near(real(hero, 0), last["hero"]["x"]) and near(real(hero, 10), last["hero"]["y"]),
      "the hero's x and y of the last traced frame")
for i, p in enumerate(last["platforms"]):
    check(near(real(platforms, 64 * i), p["x"]) and near(real(platforms, 64 * i + 10), p["y"]), "platform %d" % i)
kinds = {1: "Diamond", 2: "Snow", 3: "LifePlus", 4: "Clock", 5: "Banana", 6: "Pear"}
for i, b in enumerate(last["bonuses"]):
    at = 56 * i
    check(kinds.get(struct.unpack_from("<i", bonuses, at)[0]) == b["kind"], "bonus %d kind" % i)
    check(near(real(bonuses, at + 8), b["x"]) and near(real(bonuses, at + 18), b["y"]), "bonus %d place" % i)
    check(bool(bonuses[at + 52]) == b["taken"], "bonus %d taken" % i)
walkers = {1: "Cangoroo", 2: "Mouse", 3: "Blue", 4: "Toothy"}
for i, e in enumerate(last["enemies"]):
    at = 2456 * i
    check(walkers.get(enemies[at]) == e["kind"], "walker %d kind" % i)
    check(near(real(enemies, at + 8), e["x"]) and near(real(enemies, at + 18), e["y"]), "walker %d place" % i)
    check(bool(enemies[at + 30]) == e["inFlight"], "walker %d flight" % i)
    check(struct.unpack_from("<i", enemies, at + 2452)[0] == e["home"], "walker %d home" % i)
check(read("settings.dat")[0] == 0, "the settings hold the other mode (full screen)")

# The resumed run: its first frame runs from the saved game (one frame of play further on).
check(resumed["state"] == last["state"] and resumed["menuScene"] is False, "resumed in the saved state")
check((resumed["level"], resumed["score"], resumed["lives"]) == (last["level"], last["score"], last["lives"]),
      "same level, score and lives")
step = 0 if last["state"] == 12 else 0.5  # nothing moves while paused
check(len(resumed["platforms"]) == len(last["platforms"]) and all(
    near(a["x"], b["x"]) and near(a["y"], b["y"]) for a, b in zip(resumed["platforms"], last["platforms"])),
      "same platforms")
check([b["kind"] for b in resumed["bonuses"]] == [b["kind"] for b in last["bonuses"]] and all(
    near(a["x"], b["x"]) and near(a["y"], b["y"]) for a, b in zip(resumed["bonuses"], last["bonuses"])),
      "same bonuses")
check([d["taken"] for d in resumed["bonuses"] if d["kind"] == "Diamond"] ==
      [d["taken"] for d in last["bonuses"] if d["kind"] == "Diamond"], "collected diamonds stay collected")
check([(e["kind"], e["home"]) for e in resumed["enemies"]] == [(e["kind"], e["home"]) for e in last["enemies"]],
      "same walkers")
check(all(near(a["x"], b["x"], step + 1e-9) and near(a["y"], b["y"], step + 1e-9)
          for a, b in zip(resumed["enemies"], last["enemies"])), "the walkers where they were")
check(near(resumed["hero"]["x"], last["hero"]["x"], step + 1e-9) and
      near(resumed["hero"]["y"], last["hero"]["y"], step + 1e-9), "the hero where he was")
check(near(resumed["timeLeft"], last["timeLeft"], 0.014), "the time left")
if failures:
    print("FAIL (%s): %s" % (name, "; ".join(failures)), file=sys.stderr)
    sys.exit(1)
PY
done <"$work/moments"
echo "moments tried: $(tr "\n" " " <"$work/moments")"

# A damaged walker file: the saved game is turned away whole and the game starts at the main menu.
fresh_game
{ cat "$work/script.txt"; echo "600 window maximise"; } >"$work/input.txt"
(cd "$work/game" && "$game/tumblewick-sim" --seed $seed --frames 700 --input "$work/input.txt") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: restart" ] || fail "damaged: $(tail -n 1 "$work/out")"
printf '\x09' | dd of="$work/game/data/enemies.dat" bs=1 seek=0 conv=notrunc status=none
(cd "$work/game" && "$game/tumblewick-sim" --frames 240 --trace "$work/damaged.jsonl") >"$work/out" 2>"$work/err"
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "damaged, next run: $(tail -n 1 "$work/out")"
tail -n 1 "$work/damaged.jsonl" | grep -q '"state":3,"menuScene":true,"level":null' || fail "not at the main menu"
[ -f "$work/game/data/enemies.dat.bad" ] || fail "the damaged walkers were not kept as .bad"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on stderr: $(cat "$work/err")"
echo "sim_saved_game: ok"
