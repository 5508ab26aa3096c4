#!/usr/bin/env bash
# Names typed in the player's own layout: a Latin name with a digit and a hyphen, then a Cyrillic
# one with Ё, a blank and characters no field takes, go into data/records.dat as bytes of the
# font's code and onto the high-score screen; keys alone type nothing. The country typed at the name
# entry and then in the options is stored the same way, ten characters at most.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
shots=${TW_SHOTS:-$work}

fresh_game
python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<B10sBi", 0, b"", 0, -1) * 10)' \
  "$work/game/data/records.dat"
cat >"$work/input.txt" <<'IN'
240 key 28            # new game
260 key 1             # Escape: leave the game?
265 key 28            # yes: the name entry
270 key 48            # the B key alone types nothing
272 text "Bob-7"
275 key 28            # end of the name
278 key 208           # the country field
281 text "UK"
284 key 28
287 key 208           # on "OK"
290 key 28            # store: the send question
295 key 1             # no: the high-score screen
320 key 1             # back to the main menu
340 key 28            # a second game
360 key 1
365 key 28            # the name field holds "Bob-7" still: Backspace five times
366 key 14
367 key 14
368 key 14
369 key 14
370 key 14
372 text "Ёжик λ\xD0"
373 text "\xF0\x9F\x98\x80Ян"
375 key 28
378 key 200           # the country (the selection stayed on "OK" from the first entry)
379 key 14            # Backspace twice: the country "UK" goes
381 key 14
383 text "Русь-2 #x"
386 key 28
389 key 208
392 key 28
397 key 1             # the high-score screen
420 key 1             # the main menu
430 key 208
433 key 28            # options
436 key 208
439 key 208
442 key 208           # the country
445 key 28
448 text "Ёлки"
451 key 28
454 key 208
457 key 208           # apply
460 key 28
IN
(cd "$work/game" && "$game/tumblewick-sim" --seed 5 --frames 480 --input "$work/input.txt" \
  --trace "$work/trace.jsonl" --shot "282:$shots/name_typing_latin.png" --shot "400:$shots/name_typing_cyrillic.png" \
  --shot "449:$shots/name_typing_country.png") >"$work/out"
[ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$(tail -n 1 "$work/out")"

python3 - "$work/trace.jsonl" "$work/game/data/records.dat" "$work/game/data/settings.dat" <<'PY'
import json, sys
rows = {r["frame"]: r for r in map(json.loads, open(sys.argv[1]))}
def mik(text):
    return bytes(ord(c) if ord(c) < 0x80 else 0x80 + ord(c) - ord("А") for c in text)
for frame, state in ((268, 18), (300, 10), (400, 10), (470, 3)):
    assert rows[frame]["state"] == state, (frame, rows[frame]["state"])
assert any(p.strip().startswith("Bob-7") for p in rows[300]["prints"]), rows[300]["prints"]
assert any(p.strip().startswith("Bob-7") for p in rows[400]["prints"]), rows[400]["prints"]
assert any(p.strip().startswith("Ежик Ян") for p in rows[400]["prints"]), rows[400]["prints"]
records = open(sys.argv[2], "rb").read()
assert len(records) == 160
name1, name2 = records[1:1 + records[0]], records[17:17 + records[16]]
assert name1 == b"Bob-7", name1
assert name2 == mik("Ежик Ян"), name2
settings = open(sys.argv[3], "rb").read()
country = settings[4:4 + settings[3]]
assert country == mik("Русь-2 xЕл"), country  # the name entry's country, then the options' letters
PY
echo "menus_name_typing: ok"
