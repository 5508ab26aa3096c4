#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the score server's tests and benchmarks: initdb in a folder of
# its own, a Unix socket in that folder and a port on 127.0.0.1, a database "tumblewick" whose user
# has a fresh random password. Run as root, the cluster runs as the postgres user (the server refuses
# root).
#
#   scores-postgres.sh start [DIR]   new cluster in DIR (default: a new temporary folder), started;
#                                    prints the URL for tumblewick-scores --db (also kept in DIR/url)
#   scores-postgres.sh url DIR       prints that URL again
#   scores-postgres.sh halt DIR      stops the server, keeping the data
#   scores-postgres.sh resume DIR    starts a halted server again, on the same port
#   scores-postgres.sh freeze DIR    stops the server's processes (SIGSTOP) without closing anything: a
#                                    database that hangs; connections wait and new ones get no answer
#   scores-postgres.sh thaw DIR      lets a frozen server's processes go on (SIGCONT)
#   scores-postgres.sh status DIR    exit status 0 when the server is running
#   scores-postgres.sh stop DIR      stops the server and removes DIR
#
# Exit status 3 when no PostgreSQL server binaries are installed (Debian: the postgresql package).
set -euo pipefail

die() {
  echo "scores-postgres: $*" >&2
  exit 1
}

usage() {
  sed -n '7,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# The newest Debian PostgreSQL under /usr/lib/postgresql/VERSION/bin.
find_bin() {
  local dir best="" best_version=-1
  for dir in /usr/lib/postgresql/*/bin; do
    [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ] && [ -x "$dir/postgres" ] || continue
    local version
    version=$(basename "$(dirname "$dir")")
    [[ $version =~ ^[0-9]+$ ]] || continue
    if [ "$version" -gt "$best_version" ]; then
      best=$dir
      best_version=$version
    fi
  done
  if [ -z "$best" ]; then
    echo "scores-postgres: no PostgreSQL server under /usr/lib/postgresql/*/bin (install the postgresql package)" >&2
    exit 3
  fi
  bin=$best
}

# Runs a command as the cluster's owner: the postgres user when we are root, else ourselves.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A free port on 127.0.0.1 (the system's choice for a socket bound to port 0).
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Our own clusters only: a folder without the marker is never stopped or removed.
check_cluster() {
  [ -n "${1:-}" ] || usage
  [ -f "$1/tw-cluster" ] || die "$1 is not a cluster made by this script"
  dir=$(cd "$1" && pwd)
  port=$(cat "$dir/port")
}

url() {
  echo "postgresql://tumblewick:$(cat "$dir/password")@127.0.0.1:$port/tumblewick"
}

running() {
  as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1
}

run_server() {
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null
}

# The postmaster's id, or nothing.
postmaster_pid() {
  local main
  main=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null) || return 0
  if [[ $main =~ ^[0-9]+$ ]]; then echo "$main"; fi
}

# The ids of the children of process $1: the backends and helpers of a postmaster.
children() {
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    read -r line <"$stat" 2>/dev/null || continue
    # After the command name in parentheses: the state, then the parent's id.
    read -r -a fields <<<"${line##*) }"
    if [ "${fields[1]:-}" = "$1" ]; then
      stat=${stat#/proc/}
      echo "${stat%/stat}"
    fi
  done
}

# Stops (STOP) or lets go on (CONT) the cluster's processes. The postmaster is stopped first, so that
# it starts no child that the list misses, and goes on last.
signal_cluster() {
  local main
  main=$(postmaster_pid)
  [ -n "$main" ] || die "no server running in $dir"
  if [ "$1" = STOP ]; then kill -s STOP "$main" || die "cannot stop process $main"; fi
  # A child may end between the listing and the signal.
  kill -s "$1" $(children "$main") 2>/dev/null || true
  if [ "$1" = CONT ]; then kill -s CONT "$main" || die "cannot continue process $main"; fi
}

start() {
  find_bin
  if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    [ -z "$(ls -A "$1")" ] || die "$1 is not empty"
    dir=$(cd "$1" && pwd)
  else
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tw-postgres.XXXXXX")
  fi
  # The socket's path must fit in 107 bytes.
  [ ${#dir} -le 80 ] || die "the folder name $dir is too long for the server's socket (80 bytes at most)"
  touch "$dir/tw-cluster"
  chmod 700 "$dir"
  python3 -c 'import secrets; print(secrets.token_hex(16))' >"$dir/password"
  chmod 600 "$dir/password"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres: "$dir"
    runuser -u postgres -- test -w "$dir" || die "the postgres user cannot write to $dir (choose another folder)"
  fi
  as_owner "$bin/initdb" -D "$dir/data" -U tumblewick --pwfile="$dir/password" -E UTF8 --locale=C --no-sync \
    --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 ||
    die "initdb failed: $(tail -n 5 "$dir/initdb.log")"
  # Commits are not waited for on disk, as the SQLite store's WAL with synchronous=NORMAL does not:
  # a crash of the machine may lose the last commits, never leave a torn row.
  cat >>"$dir/data/postgresql.conf" <<CONF
synchronous_commit = off
max_connections = 200
CONF
  local tries
  for tries in 1 2 3; do
    port=$(free_port)
    echo "$port" >"$dir/port"
    if run_server; then
      as_owner "$bin/createdb" -h "$dir" -p "$port" -U tumblewick tumblewick ||
        die "createdb failed"
      url >"$dir/url"
      chmod 600 "$dir/url"
      cat "$dir/url"
      echo "scores-postgres: cluster in $dir; stop it with: $0 stop $dir" >&2
      return 0
    fi
  done
  die "the server did not start: $(tail -n 5 "$dir/server.log")"
}

case "${1:-}" in
  start) start "${2:-}" ;;
  url) check_cluster "${2:-}"; url ;;
  halt)
    check_cluster "${2:-}"; find_bin
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  resume) check_cluster "${2:-}"; find_bin; running || run_server ;;
  status) check_cluster "${2:-}"; find_bin; running ;;
  freeze) check_cluster "${2:-}"; signal_cluster STOP ;;
  thaw) check_cluster "${2:-}"; signal_cluster CONT ;;
  stop)
    check_cluster "${2:-}"; find_bin
    # A frozen server could not act on the stop.
    if running; then signal_cluster CONT; fi
    if running; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null; fi
    rm -rf "$dir"
    ;;
  *) usage ;;
esac
