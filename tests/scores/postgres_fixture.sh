#!/usr/bin/env bash
# The PostgreSQL cluster that ctest starts once for the score server's tests and removes after them.
#   postgres_fixture.sh start|stop DIR
# Without PostgreSQL server binaries, start leaves DIR/absent with the reason, and the tests that
# need the cluster are skipped with it.
set -euo pipefail
script="$(dirname "${BASH_SOURCE[0]}")/../../scripts/scores-postgres.sh"
dir=$2

# What an earlier run left there (a run that was killed): ours only.
clear_dir() {
  if [ -f "$dir/tw-cluster" ]; then
    bash "$script" stop "$dir"
  elif [ -f "$dir/absent" ]; then
    rm -rf "$dir"
  fi
  [ ! -e "$dir" ] || { echo "postgres_fixture: $dir is in the way" >&2; exit 1; }
}

case "$1" in
  start)
    clear_dir
    status=0
    bash "$script" start "$dir" >/dev/null || status=$?
    if [ "$status" = 3 ]; then
      mkdir -p "$dir"
      echo "no PostgreSQL server installed (/usr/lib/postgresql/*/bin); its tests are skipped" | tee "$dir/absent"
      exit 0
    fi
    exit "$status"
    ;;
  stop) clear_dir ;;
  *) echo "usage: postgres_fixture.sh start|stop DIR" >&2; exit 2 ;;
esac
