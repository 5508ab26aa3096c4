#!/usr/bin/env bash
# One tour in each language: the menus (options, high scores, help), a game with its pause and quit
# question, the name entry, the send question and its failure, and the closing screen. No print of the other language appears: in English no Cyrillic letter, in Russian
# none of the English translations. The pictures come from the language's own files only: the same
# tour in a game folder without the other language's pictures with words gives the same trace and
# the same screenshots.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
po="$(dirname "${BASH_SOURCE[0]}")/../../po/en.po"
[ -d "$game/lang/en" ] || fail "the game folder has no lang/en"

cat >"$work/input.txt" <<'IN'
240 mouse 0 1         # options
241 click
250 mouse -3 -7       # cancel
251 click
260 mouse 0 -1.7      # high scores
261 click
270 key 1             # back
280 mouse 0 -4.2      # help
281 click
290 mouse 1.5 -7      # next page
291 click
300 click
310 key 1             # back
340 mouse 0 3.5       # new game
341 click
420 key 25            # pause
430 key 25
440 key 1             # leave the game?
445 key 28            # yes: the name entry
450 text "Bob"
455 key 28
460 key 208           # the country
465 text "UK"
470 key 28
475 key 208           # on OK
480 key 28            # the send question
490 key 28            # yes: the server cannot be reached
700 key 205           # no
701 key 28
720 key 1             # back to the main menu
730 mouse 0 -9.7      # exit
731 click
740 mouse -1.5 -2.5   # yes: the closing screen
741 click
IN

# tour LANGUAGE NAME: the tour in $work/game into $work/NAME.jsonl, with screenshots NAME-FRAME.png.
tour() {
  local shots=()
  for frame in 235 245 265 285 295 305 425 442 450 485 495 705 745; do
    shots+=(--shot "$frame:$work/$2-$frame.png")
  done
  python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<B10sBi", 0, b"", 0, -1) * 10)' \
    "$work/game/data/records.dat"
  (cd "$work/game" && "$game/tumblewick-sim" --language "$1" --seed 3 --frames 800 --input "$work/input.txt" \
    --trace "$work/$2.jsonl" --score-server http://127.0.0.1:9 "${shots[@]}") >"$work/$2.out"
  [ "$(tail -n 1 "$work/$2.out")" = "exit: frames" ] || fail "$2: $(tail -n 1 "$work/$2.out")"
}

msgexec -i "$po" bash -c '[ -z "$MSGEXEC_MSGID" ] || printf "%s\t%s\n" "$MSGEXEC_MSGID" "$(cat)"' >"$work/en.tsv"

for language in ru en; do
  fresh_game
  tour "$language" "$language"
  python3 - "$language" "$work/$language.jsonl" "$work/en.tsv" <<'PY'
import json, re, sys
language, trace, table = sys.argv[1:]
rows = [json.loads(line) for line in open(trace)]
pairs = [line.rstrip("\n").split("\t") for line in open(table, encoding="utf-8")]
english = {t.strip() for i, t in pairs if t.strip() != i.strip() and len(t.strip()) > 2}
fails = []
states = {r["state"] for r in rows}
for state, name in [(4, "options"), (10, "high scores"), (6, "help"), (2, "play"), (12, "pause"),
                    (18, "name entry"), (22, "send question"), (25, "send failed"), (26, "closing screen")]:
    if state not in states: fails.append("never reached the %s" % name)
prints = {p for r in rows for p in r["prints"]}
if language == "en":
    fails += ["a Cyrillic print: %r" % p for p in prints if re.search("[\u0400-\u04FF]", p)]
    for expected in ["Quit the game?", "Type your name:", "Send your score", "Could not", "YES", "Mode:", "Next"]:
        if expected not in prints: fails.append("no print %r" % expected)
else:
    fails += ["an English print: %r" % p for p in prints if any(e in p for e in english)]
    for expected in ["Выйти из игры?", "Введите свое имя:", "Отправить результат", "Невозможно", " ДА", "Режим:"]:
        if expected not in prints: fails.append("no print %r" % expected)
if fails:
    print("\n".join("FAIL %s: %s" % (language, f) for f in fails), file=sys.stderr)
    sys.exit(1)
PY
done

# Without the other language's pictures with words the tour is the same, frame for frame and pixel
# for pixel: English takes none of the Russian ones (those lang/en stands in for), Russian none of
# lang/.
fresh_game
(cd "$work/game/lang/en" && find . -type f ! -name tumblewick.mo) | while read -r file; do
  rm -f "$work/game/$file"
done
tour en en-alone
fresh_game
rm -rf "$work/game/lang"
tour ru ru-alone
for language in en ru; do
  cmp -s "$work/$language.jsonl" "$work/$language-alone.jsonl" || fail "$language: the trace differs without the other language's files"
  for shot in "$work/$language"-[0-9]*.png; do
    cmp -s "$shot" "${shot/$language-/$language-alone-}" || fail "$language: $(basename "$shot") differs without the other language's files"
  done
done
# And the languages do look different.
! cmp -s "$work/en-245.png" "$work/ru-245.png" || fail "the English options screen is the Russian one"
echo "language_both: ok"
