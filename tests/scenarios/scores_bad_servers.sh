#!/usr/bin/env bash
# Servers that hang, answer garbage or send 10 MB: the failure notice comes, every frame still runs
# (the trace has them all), a hanging server is given up within 11 s of game time, and the 10 MB
# reply costs no more memory than the garbage one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/scores.sh"

declare -A rss
for mode in garbage huge hang; do
  start_bad "$mode"
  prepare_send
  send_game "$bad_url" $((295 + 900))
  read -r first after state < <(sending_summary)
  [ "$state" = 25 ] || fail "$mode: the state after the sending is $state, not 25"
  [ "$after" -le $((295 + 825)) ] || fail "$mode: the failure notice came on frame $after"
  rss[$mode]=$(cat "$work/maxrss")
  echo "$mode: failure notice on frame $after, peak memory ${rss[$mode]} KB"
done
[ "${rss[huge]}" -le $((rss[garbage] + 4096)) ] || fail "the 10 MB reply took ${rss[huge]} KB, garbage ${rss[garbage]} KB"
echo "scores_bad_servers: ok"
