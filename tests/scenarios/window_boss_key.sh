#!/usr/bin/env bash
# The real game under Xvfb with a window manager. The boss key in full screen during a game restarts
# the program minimised: its new window is iconic, shows no frame and opens no sound until the
# player brings it up; then the game goes on where it stood, in full screen. Alt+Tab, whose Tab the
# window manager takes, does the same. A restart record that asks for a minimised start in a window
# does the same and comes back as a window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"

start_desktop
read -r screen_w screen_h < <(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\).*/\1 \2/p')

# settings.dat: WINDOWED sound music, no country, the boss key F12 (88) without modifiers.
write_settings() {
  printf "\\x$1\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x58\\x00\\x00\\x00\\x00\\x00" \
    >"$work/game/data/settings.dat"
}

# expect_hidden_until_activated: the window now on the screen started minimised; nothing of it is
# shown or heard for a while; then it is brought up and must show the state STATE.
expect_hidden_until_activated() {
  local state=$1 window
  window=$(game_window)
  window_state "$window" >"$work/state"
  grep -qx Iconic "$work/state" || fail "the restarted window is not iconic: $(cat "$work/state")"
  grep -q _NET_WM_STATE_HIDDEN "$work/state" || fail "the restarted window is not hidden: $(cat "$work/state")"
  sleep 2
  if lines_since_mark | grep -qE "first frame shown|activated|resumed"; then
    fail "the minimised window showed a frame before it was brought up: $(lines_since_mark | tr '\n' '|')"
  fi
  if audio_open; then fail "the minimised game opened its sound before it was brought up"; fi
  log_mark "activating"
  wmctrl -i -a "$window"
  wait_log "resumed state $state"
  wait_log "first frame shown"
  first=$(lines_since_mark | sed 's/^[0-9]* //' | grep -v '^state ' | head -n 1)
  [ "$first" = activated ] || fail "something came before the activation: $(lines_since_mark | tr '\n' '|')"
  for i in $(seq 50); do audio_open && break; sleep 0.1; done
  audio_open || fail "the game brought up has no sound output open"
  window_state "$window" >"$work/state"
  grep -qx Normal "$work/state" || fail "the window brought up is not normal: $(cat "$work/state")"
}

# Full screen: a game started, then the boss key.
fresh_game
write_settings 00
start_game
wait_log "shown full screen"
wait_log "first frame shown"
press_until Return "state 2$"
grep -q _NET_WM_STATE_FULLSCREEN <(window_state "$(game_window)") || fail "the game is not in full screen"
sleep 1
log_mark "boss key"
xdotool key F12
wait_log "shown minimised"
ls "$work/game/data" | grep -qi '^game\.dat$' || fail "the game was not saved for the restart"
expect_hidden_until_activated 2
window=$(game_window)
wait_log "full screen"
for i in $(seq 50); do grep -q _NET_WM_STATE_FULLSCREEN <(window_state "$window") && break; sleep 0.1; done
grep -q _NET_WM_STATE_FULLSCREEN <(window_state "$window") || fail "the game came back not in full screen: $(window_state "$window")"
geometry=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "${screen_w}x${screen_h}" ] || fail "the full-screen window is $geometry on a ${screen_w}x${screen_h} screen"
# The game goes on: the pause key pauses it, so it was running.
log_mark "pause"
xdotool key p
wait_log "state 12$"
stop_game

# Alt+Tab in full screen, with another window to switch to: the window manager keeps the Tab for
# itself and gives that window the focus; the game hides the same way, paused.
fresh_game
write_settings 00
rm -f "$work/host.log" "$work/audio.raw"
xmessage -geometry +0+0 "another window" >/dev/null 2>&1 &
desktop_pids+=("$!")
xdotool search --sync --name '^xmessage$' >/dev/null
start_game
wait_log "first frame shown"
wmctrl -i -a "$(game_window)"
press_until Return "state 2$"
sleep 1
log_mark "alt tab"
xdotool keydown alt
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool keyup alt
wait_log "shown minimised"
expect_hidden_until_activated 12
stop_game

# In a window: a restart record asking for a minimised start, at the main menu.
fresh_game
write_settings 01
printf '\x00\x03\x01\x00\x00\x00\x00\x00' >"$work/game/data/boss.dat"
rm -f "$work/host.log" "$work/audio.raw"
start_game
wait_log "shown minimised"
expect_hidden_until_activated 3
window=$(game_window)
if lines_since_mark | grep -q "full screen"; then fail "the window went full screen"; fi
if grep -q _NET_WM_STATE_FULLSCREEN <(window_state "$window"); then fail "the window came back full screen"; fi
geometry=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = "800x600" ] || fail "the window came back at $geometry, not 800x600"
stop_game
echo "window_boss_key: ok"
