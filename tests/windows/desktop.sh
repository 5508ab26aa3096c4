#!/usr/bin/env bash
# Run by scripts/windows-test.sh inside xvfb-run: the real tumblewick.exe under Wine with openbox.
# Started in a window it shows frames; Enter starts a game; a maximise (tests/windows/maximise.c,
# built here) restarts the program (CreateProcessW) in full screen into the same game. Started again
# in full screen, the boss key restarts it minimised; brought up, the new run resumes the game.
# GAME_DIR holds the game; the host log and a screenshot go to WORK.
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
x86_64-w64-mingw32-gcc-posix -O2 -o "$work/maximise.exe" "$(dirname "$0")/maximise.c"

# since_mark: the game's lines after the last "test" line (the Windows game ends them with CR LF).
since_mark() {
  tr -d '\r' <"$log" | awk '/^test /{n=0; delete l; next} {l[++n]=$0} END{for(i=1;i<=n;i++) print l[i]}'
}
# wait_log PATTERN: a line after the last mark matches, within 60 s.
wait_log() {
  for i in $(seq 600); do
    since_mark | grep -qE "$1" && return 0
    sleep 0.1
  done
  fail "no '$1' in the host log: $(tr -d '\r' <"$log" | tr '\n' '|')"
}
last_pid() { since_mark | tail -n 1 | cut -d' ' -f1; }
# start MODE: settings.dat with MODE (00 full screen, 01 windowed), sound, music, no country and the
# boss key F12 (88); then the game until its main menu runs; sets first_pid.
start() {
  printf "\\x$1\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x58\\x00\\x00\\x00\\x00\\x00" \
    >"$game/data/settings.dat"
  echo "test start $1" >>"$log"
  (cd "$game" && exec env TUMBLEWICK_HOST_LOG="$log" SDL_AUDIODRIVER=dummy timeout 200 wine tumblewick.exe \
    >>"$work/game.log" 2>&1) &
  wait_log "first frame shown"
  wait_log "^[0-9]+ state 3$"
  first_pid=$(last_pid)
}
# new_game: Enter until a game is under way; the window is brought to the front by its title (Wine
# also makes windows of that name that it never shows).
new_game() {
  for i in $(seq 40); do
    since_mark | grep -q ' state 2$' && return 0
    wmctrl -a Tumblewick 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    sleep 0.5
  done
  fail "Enter started no game: $(tr -d '\r' <"$log" | tr '\n' '|')"
}

start 01
new_game
sleep 1
import -window root "$work/desktop-game.png" 2>/dev/null || true
echo "test maximise" >>"$log"
timeout 60 wine "$work/maximise.exe" || fail "no window to maximise"
wait_log "shown full screen"
maximised=$(last_pid)
[ "$maximised" != "$first_pid" ] || fail "the maximise did not start a new process"
[ -f "$game/data/game.dat" ] || fail "the game was not saved for the restart"
wait_log "^$maximised state 2$"
timeout 30 wineserver -k 2>/dev/null || true

start 00
new_game
sleep 1
echo "test boss key" >>"$log"
xdotool key F12
wait_log "shown minimised"
restarted=$(last_pid)
[ "$restarted" != "$first_pid" ] || fail "the boss key did not start a new process"
sleep 2
echo "test bring up" >>"$log"
for w in $(xdotool search --name '^Tumblewick$' 2>/dev/null); do
  xdotool windowmap "$w" windowactivate "$w" 2>/dev/null || true
done
wmctrl -a Tumblewick 2>/dev/null || true
wait_log "$restarted resumed state 2"
wait_log "$restarted first frame shown"
echo "windows-test: the real game showed frames, restarted in full screen on a maximise into the same" \
  "game, restarted minimised on the boss key and resumed"
