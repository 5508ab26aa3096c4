#!/usr/bin/env bash
# The real game under Xvfb with a window manager keeps its window's size and place: moved and
# resized by the player, the window comes back there at the next start ("data\window.dat" beside
# the settings, whose bytes stay as they were); a place that no longer fits the screen, or a damaged
# file, opens the window as on a first start, centred at 800 x 600.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"

start_desktop

# settings.dat: in a window, sound and music, no country, the boss key F12.
write_settings() {
  printf '\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x58\x00\x00\x00\x00\x00' \
    >"$work/game/data/settings.dat"
}
# geometry: "X Y W H" of the game's window (its own area, in screen coordinates).
geometry() {
  xwininfo -id "$(game_window)" |
    awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
         END{print x, y, w, h}'
}
run_until_shown() {
  rm -f "$work/host.log"
  start_game
  wait_log "first frame shown"
  sleep 0.5
}
place_file() { od -An -v -td4 -j4 -N16 "$work/game/data/window.dat" | tr -s ' ' | sed 's/^ //; s/ $//'; }

fresh_game
write_settings
cp "$work/game/data/settings.dat" "$work/settings.before"
run_until_shown
read -r x y w h < <(geometry)
[ "$w $h" = "800 600" ] || fail "first start: the window is ${w}x$h"
first="$x $y"
xdotool windowsize "$(game_window)" 640 480
xdotool windowmove "$(game_window)" 40 30
for i in $(seq 50); do [ "$(geometry | cut -d' ' -f3-)" = "640 480" ] && break; sleep 0.1; done
sleep 0.5
moved=$(geometry)
[ "$moved" != "$first 800 600" ] || fail "the window did not move"
stop_game
[ -f "$work/game/data/window.dat" ] || fail "no window.dat: $(ls "$work/game/data")"
cmp -s "$work/settings.before" "$work/game/data/settings.dat" || fail "settings.dat changed"

run_until_shown
[ "$(geometry)" = "$moved" ] || fail "second start at $(geometry), not where it was left: $moved"
stop_game

# A place off the screen (x = 5000): the first start's window.
printf 'TWW1\x88\x13\x00\x00\x1e\x00\x00\x00\x80\x02\x00\x00\xe0\x01\x00\x00' >"$work/game/data/window.dat"
run_until_shown
[ "$(geometry)" = "$first 800 600" ] || fail "a place off the screen was taken: $(geometry)"
stop_game
# A damaged file: the same, and the file is replaced by a good one when the game ends.
printf 'TWW1\x01\x02' >"$work/game/data/window.dat"
run_until_shown
[ "$(geometry)" = "$first 800 600" ] || fail "a damaged file gave $(geometry)"
stop_game
[ "$(place_file | cut -d' ' -f3-)" = "800 600" ] || fail "the damaged file was not replaced: $(place_file)"
echo "window_place: ok"
