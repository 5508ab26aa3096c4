# Sourced by the scenarios that run the real game under Xvfb with a window manager (openbox), after
# common.sh. start_desktop skips the scenario (exit 77, which ctest shows as skipped) only when the
# programs cannot be installed; everything started here is stopped when the scenario ends.
desktop_pids=()
game_pid=""
trap 'stop_game; for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

desktop_tools=(Xvfb openbox xdotool wmctrl xprop xwininfo setxkbmap)
desktop_packages=(xvfb openbox xdotool wmctrl x11-utils x11-xkb-utils)

missing_tools() {
  local tool missing=()
  for tool in "${desktop_tools[@]}"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  echo "${missing[*]}"
}

# start_desktop: an X server of 1024 x 768 on a free display, with openbox managing its windows.
start_desktop() {
  if [ -n "$(missing_tools)" ] && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${desktop_packages[@]}" \
      >"$work/apt.log" 2>&1 || true
  fi
  if [ -n "$(missing_tools)" ]; then
    echo "SKIP: a window manager under Xvfb is needed; could not install: $(missing_tools)" \
      "(scripts/install-deps.sh installs ${desktop_packages[*]})"
    exit 77
  fi
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  desktop_pids+=("$!")
  exec 3>&-
  local i
  for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
  local attempt
  for attempt in 1 2 3; do
    openbox >"$work/openbox.log" 2>&1 &
    desktop_pids+=("$!")
    for i in $(seq 100); do
      wmctrl -m >/dev/null 2>&1 && return 0
      kill -0 "${desktop_pids[-1]}" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "openbox did not start on $DISPLAY: $(cat "$work/openbox.log")"
}

# start_game: the real game, copied beside a fresh game folder's data, with its host log in
# $work/host.log and its sound going to the file $work/audio.raw.
start_game() {
  cp "$game/tumblewick" "$work/game/"
  (cd "$work/game" && exec env TUMBLEWICK_HOST_LOG="$work/host.log" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" SDL_DISKAUDIODELAY=0 ./tumblewick "$@" >>"$work/game.log" 2>&1) &
  game_pid=$!
}

stop_game() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid" 2>/dev/null || true
    local i
    for i in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null || true
  fi
  game_pid=""
}

# log_mark TEXT: a line of the test's own in the host log, to order the game's lines against.
log_mark() { echo "test $*" >>"$work/host.log"; }

# wait_log PATTERN [SECONDS]: waits until a line of the host log after the last mark matches.
wait_log() {
  local i
  for i in $(seq $((${2:-20} * 10))); do
    lines_since_mark | grep -qE "$1" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for '$1': $(tail -n 5 "$work/game.log")"
    sleep 0.1
  done
  fail "no '$1' in the host log: $(tr '\n' '|' <"$work/host.log")"
}

# lines_since_mark: the game's lines of the host log after the last mark (none before the log exists).
lines_since_mark() {
  [ -f "$work/host.log" ] || return 0
  awk '/^test /{n=0; delete l; next} {l[++n]=$0} END{for(i=1;i<=n;i++) print l[i]}' "$work/host.log"
}

# press_until KEY PATTERN: presses KEY every half second until the host log shows PATTERN.
press_until() {
  local i
  for i in $(seq 40); do
    lines_since_mark | grep -qE "$2" && return 0
    xdotool key "$1"
    sleep 0.5
  done
  fail "pressing $1 never gave '$2': $(tr '\n' '|' <"$work/host.log")"
}

# game_window: the id of the game's window.
game_window() {
  local id i
  for i in $(seq 100); do
    id=$(xdotool search --name '^Tumblewick$' 2>/dev/null | tail -n 1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window named Tumblewick"
}

# window_state ID: "Iconic" or "Normal" (WM_STATE), then the _NET_WM_STATE atoms.
window_state() {
  xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'
  xprop -id "$1" _NET_WM_STATE | sed 's/.*= //'
}

# audio_open: true when the game holds its sound output file open.
audio_open() {
  local fd
  for fd in /proc/"$game_pid"/fd/*; do
    [[ "$(readlink "$fd" 2>/dev/null)" == "$work/audio.raw"* ]] && return 0
  done
  return 1
}
