# Sourced by the score scenarios after common.sh: servers on 127.0.0.1 and a game that reaches the
# send question. Servers started here are stopped when the scenario ends.
servers=()
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# start_scores DB: starts tumblewick-scores on a free port; sets scores_pid and scores_url.
start_scores() {
  rm -f "$work/scores.fifo"
  mkfifo "$work/scores.fifo"
  "$game/tumblewick-scores" --listen 127.0.0.1:0 --db "$1" >"$work/scores.fifo" 2>>"$work/scores.log" &
  scores_pid=$!
  servers+=("$scores_pid")
  local line=""
  read -r -t 20 line <"$work/scores.fifo" || fail "tumblewick-scores did not start: $(cat "$work/scores.log")"
  [[ $line == "listening on 127.0.0.1:"* ]] || fail "tumblewick-scores said: $line"
  scores_url="http://127.0.0.1:${line##*:}"
}

# stop_scores: SIGTERM, and the server must end cleanly.
stop_scores() {
  kill -TERM "$scores_pid"
  wait "$scores_pid" || fail "tumblewick-scores ended with status $?"
}

# start_bad MODE: the misbehaving server of lib/bad_score_server.py; sets bad_url.
start_bad() {
  rm -f "$work/bad.fifo"
  mkfifo "$work/bad.fifo"
  python3 "$(dirname "${BASH_SOURCE[0]}")/bad_score_server.py" "$1" >"$work/bad.fifo" &
  servers+=("$!")
  local port=""
  read -r -t 20 port <"$work/bad.fifo" || fail "the $1 server did not start"
  bad_url="http://127.0.0.1:$port"
}

# A high-score table that any game enters (ten empty rows scoring -1), and the input of a game left
# at once for the menu, the name "Йцу" typed, "OK" and yes to the send question on frame 295.
prepare_send() {
  fresh_game
  python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<B10sBi", 0, b"", 0, -1) * 10)' \
    "$work/game/data/records.dat"
  cat >"$work/input.txt" <<'IN'
240 key 28   # new game
260 key 1    # Escape: leave the game?
265 key 28   # yes: the name entry
271 text "Й"
275 text "ц"
277 text "у"
280 key 28   # end of the name
283 key 208
286 key 208  # on "OK"
290 key 28   # store: the send question
295 key 28   # yes: send
IN
}

# send_game URL FRAMES: plays the input against the score server at URL.
send_game() {
  (cd "$work/game" && /usr/bin/time -f "%M" -o "$work/maxrss" "$game/tumblewick-sim" --seed 5 --frames "$2" \
    --input "$work/input.txt" --trace "$work/trace.jsonl" --score-server "$1") >"$work/out"
  [ "$(tail -n 1 "$work/out")" = "exit: frames" ] || fail "$(tail -n 1 "$work/out")"
}

# sending_summary: "FIRST LAST STATE" — the first frame in state 24, the first frame after it that is
# not in state 24 and the state there; fails unless every frame is in the trace.
sending_summary() {
  python3 - "$work/trace.jsonl" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
frames = [r["frame"] for r in rows]
assert frames == list(range(1, len(rows) + 1)), "a frame is missing from the trace"
first = next(r["frame"] for r in rows if r["state"] == 24)
after = next((r for r in rows if r["frame"] > first and r["state"] != 24), None)
print(first, after["frame"] if after else -1, after["state"] if after else 24)
PY
}
