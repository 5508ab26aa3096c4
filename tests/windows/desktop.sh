#!/usr/bin/env bash
# Run by scripts/windows-test.sh inside xvfb-run: the real tumblewick.exe under Wine with openbox.
# It starts in full screen and shows frames; Enter starts a game; the boss key restarts the program
# (CreateProcessW) minimised; brought up, the new run resumes the same game. GAME_DIR holds the
# game; the host log and the screenshot go to WORK.
set -euo pipefail
game=$1
work=$2
log="$work/host.log"
: >"$log"
fail() { echo "FAIL: $*" >&2; exit 1; }
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
trap 'kill $openbox_pid 2>/dev/null || true' EXIT
for i in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
# wait_log PATTERN: (the Windows game ends its lines with CR LF) a line of the host log after the last "test" mark matches, within 60 s.
wait_log() {
  for i in $(seq 600); do
    tr -d '\r' <"$log" | awk '/^test /{n=0; delete l; next} {l[++n]=$0} END{for(i=1;i<=n;i++) print l[i]}' |
      grep -qE "$1" &&
      return 0
    sleep 0.1
  done
  fail "no '$1' in the host log: $(tr '\n' '|' <"$log")"
}
# settings.dat: full screen, sound, music, no country, the boss key F12 (88).
printf "\\x00\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x58\\x00\\x00\\x00\\x00\\x00" \
  >"$game/data/settings.dat"
(cd "$game" && exec env TUMBLEWICK_HOST_LOG="$log" SDL_AUDIODRIVER=dummy timeout 200 wine tumblewick.exe \
  >"$work/game.log" 2>&1) &
wait_log "first frame shown"
wait_log "^[0-9]+ state 3$"
first_pid=$(head -n 1 "$log" | cut -d' ' -f1)
# Brought to the front by its title (Wine also makes windows of that name that it never shows).
for i in $(seq 40); do
  tr -d '\r' <"$log" | grep -q ' state 2$' && break
  wmctrl -a Tumblewick 2>/dev/null || true
  xdotool key Return 2>/dev/null || true
  sleep 0.5
done
tr -d '\r' <"$log" | grep -q ' state 2$' || fail "Enter started no game: $(tr '\n' '|' <"$log")"
sleep 1
import -window root "$work/desktop-game.png" 2>/dev/null || true
echo "test boss key" >>"$log"
xdotool key F12
wait_log "shown minimised"
restarted=$(grep -v '^test' "$log" | tail -n 1 | cut -d' ' -f1)
[ "$restarted" != "$first_pid" ] || fail "the boss key did not start a new process"
[ -f "$game/data/game.dat" ] || fail "the game was not saved for the restart"
sleep 2
echo "test bring up" >>"$log"
for w in $(xdotool search --name '^Tumblewick$' 2>/dev/null); do
  xdotool windowmap "$w" windowactivate "$w" 2>/dev/null || true
done
wmctrl -a Tumblewick 2>/dev/null || true
wait_log "$restarted resumed state 2"
wait_log "$restarted first frame shown"
echo "windows-test: the real game showed frames, restarted minimised on the boss key and resumed its game"
