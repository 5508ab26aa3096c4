#!/usr/bin/env bash
# The score server's backends side by side: sustained submissions per second and the 99th-percentile
# latency of one exchange, for SQLite with one process and PostgreSQL (a throw-away cluster of
# scripts/scores-postgres.sh, a fresh database each run) with one and with two processes, 8 and 64
# clients, SECONDS each (default 20), all on loopback. Prints a table.
#   bash bench/scores_backends.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-20}"
bench="$build/bench/tw_score_server"
[ -x "$bench" ] || { echo "scores_backends: build $bench first" >&2; exit 1; }

cluster=""
trap '[ -z "$cluster" ] || bash "$root/scripts/scores-postgres.sh" stop "$cluster" 2>/dev/null' EXIT
cluster=$(mktemp -d "${TMPDIR:-/tmp}/tw-bench-pg.XXXXXX")
rmdir "$cluster"
url=$(bash "$root/scripts/scores-postgres.sh" start "$cluster" 2>/dev/null)

# fresh_db N: the URL of a new database "bench_N".
fresh_db() {
  psql -q "$url" -c "DROP DATABASE IF EXISTS bench_$1" -c "CREATE DATABASE bench_$1" >/dev/null
  echo "${url%/*}/bench_$1"
}

results=()
run=0
for clients in 8 64; do
  for setup in "sqlite 1" "postgres 1" "postgres 2"; do
    read -r backend processes <<<"$setup"
    run=$((run + 1))
    db=()
    [ "$backend" = sqlite ] || db=(--db "$(fresh_db "$run")")
    out=$("$bench" --clients "$clients" --seconds "$seconds" --servers "$processes" "${db[@]}")
    echo "$out" >&2
    results+=("$(grep '^result ' <<<"$out")")
  done
done

echo
printf '%-11s %9s %8s %15s %12s %8s\n' backend processes clients submissions/s "p99 (ms)" failed
for line in "${results[@]}"; do
  read -r _ backend processes clients rate p99 failed <<<"$line"
  printf '%-11s %9s %8s %15s %12s %8s\n' "$backend" "$processes" "$clients" "$rate" "$p99" "$failed"
done
echo "($seconds s each, loopback, $(nproc) cores; one exchange = version request + submission)"
