#!/usr/bin/env bash
# The real game under Xvfb with a window manager: the name entry takes what the keyboard layout
# types. With a US layout "Bob-7 " types Latin letters, digits, a blank and a hyphen; switched to a
# Russian layout, the same game takes "Ёж" as Cyrillic letters, and the country "Рус" too. The row
# and the country are stored as bytes of the font's code.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"

start_desktop
setxkbmap us || fail "setxkbmap us"

fresh_game
# In a window, sound and music on, the boss key F12; a table that any game enters.
printf '\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' >"$work/game/data/settings.dat"
python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<B10sBi", 0, b"", 0, -1) * 10)' \
  "$work/game/data/records.dat"
start_game
wait_log "first frame shown"
press_until Return "state 2$"     # a new game
log_mark "leave"
press_until Escape "state 14$"    # leave the game?
log_mark "yes"
press_until Return "state 18$"    # yes: the name entry, typing the name
sleep 0.3
xdotool type --delay 60 "Bob-7 "
setxkbmap ru || fail "setxkbmap ru"
sleep 0.5
xdotool type --delay 60 "Ёж"
sleep 0.3
log_mark "name typed"
xdotool key Return
wait_log "state 17$"
xdotool key Down
wait_log "state 19$"              # the country
sleep 0.3
xdotool type --delay 60 "Рус"
sleep 0.3
xdotool key Return
sleep 0.3
log_mark "ok"
xdotool key Down                  # on "OK"
sleep 0.3
xdotool key Return
wait_log "state 22$"              # stored: the send question
setxkbmap us
stop_game

python3 - "$work/game/data/records.dat" "$work/game/data/settings.dat" <<'PY'
import sys
def mik(text):
    out = bytearray()
    for ch in text.replace("Ё", "Е").replace("ё", "е"):
        code = ord(ch)
        out.append(code if code < 0x80 else 0x80 + code - ord("А"))
    return bytes(out)
records = open(sys.argv[1], "rb").read()
settings = open(sys.argv[2], "rb").read()
name = records[1:1 + records[0]]
country = settings[4:4 + settings[3]]
assert name == mik("Bob-7 Еж"), "name %r, not %r" % (name, mik("Bob-7 Еж"))
assert country == mik("Рус"), "country %r, not %r" % (country, mik("Рус"))
PY
echo "window_layout_typing: ok"
