#!/usr/bin/env bash
# Walkers and the raven over many seeds of whole games: walkers stand only on generated platforms,
# at most one on each; walking never takes one past its platform's edges less 0.2; every leap ends
# standing on the platform it aimed at; and the raven's parcels bring in every kind of special.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fresh_game

# Enter after the intro; the spaceman then stands where the ship left him, so walkers leap down to
# him and bite, and the game runs on through lost lives and new games.
printf '240 key 28\n' >"$work/input.txt"
for seed in $(seq 1 24); do
  clear_run_files
  (cd "$work/game" && "$game/tumblewick-sim" --seed "$seed" --frames 4000 --input "$work/input.txt" \
    --trace "$work/trace$seed.jsonl") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || { echo "FAIL: seed $seed: $(tail -n 1 "$work/out")" >&2; exit 1; }
done

python3 - "$work" <<'PY'
import glob, json, sys

HALF_WIDTH, HALF_HEIGHT, WALKER_HALF_HEIGHT = 2.75, 0.5, 0.6
EPS = 2e-4
failures = []
delivered = set()
leaps = 0

def check(ok, message):
    if not ok and len(failures) < 20:
        failures.append(message)

for path in sorted(glob.glob(sys.argv[1] + "/trace*.jsonl")):
    seed = path.split("trace")[-1].split(".")[0]
    previous = None
    for line in open(path):
        row = json.loads(line)
        enemies, platforms, bonuses = row["enemies"], row["platforms"], row["bonuses"]
        if not enemies or not platforms:
            previous = None
            continue
        where = "seed %s frame %d" % (seed, row["frame"])
        fresh = previous is None or previous["platforms"] != platforms
        if fresh:
            homes = [e["home"] for e in enemies]
            check(all(h >= 4 for h in homes), "%s: walkers only on generated platforms: %r" % (where, homes))
            check(len(set(homes)) == len(homes), "%s: at most one walker per platform: %r" % (where, homes))
        for k, e in enumerate(enemies):
            home = platforms[e["home"]]
            standing = home["y"] + HALF_HEIGHT + WALKER_HALF_HEIGHT + 0.1
            airborne = e["jumpStart"] or e["inFlight"] or e["landing"]
            if not airborne:
                check(abs(e["x"] - home["x"]) <= HALF_WIDTH - 0.2 + 0.03 + EPS,
                      "%s: walker %d at x %.4f walked off its platform at %.2f" % (where, k, e["x"], home["x"]))
                check(abs(e["y"] - standing) < EPS, "%s: walker %d stands on its platform" % (where, k))
            # A leap sets the new home when it is planned; the standing checks above then hold
            # from the frame its landing ends.
            if not fresh and previous["enemies"][k]["home"] != e["home"]:
                leaps += 1
        if not fresh and previous is not None:
            for i, b in enumerate(bonuses):
                was = previous["bonuses"][i]
                if b["kind"] != "Diamond" and was["taken"] and not b["taken"]:
                    tops = [p["y"] + HALF_HEIGHT + 0.4 + 0.1 for p in platforms]
                    check(any(abs(b["y"] - t) < EPS for t in tops), "%s: %s delivered onto a platform top" % (where, b["kind"]))
                    delivered.add(b["kind"])
        previous = row

check(leaps > 0, "some walkers leapt to another platform")
check(delivered == {"Snow", "LifePlus", "Banana", "Pear", "Clock"}, "every special delivered: %r" % sorted(delivered))
for message in failures:
    print("FAIL:", message, file=sys.stderr)
print("leaps: %d, specials delivered: %s" % (leaps, sorted(delivered)))
sys.exit(1 if failures else 0)
PY
