#!/usr/bin/env bash
# A throwaway MariaDB server for the tests: its data directory lives under
# /tmp, it listens on 127.0.0.1 only, and a user orvdb (password orvdb) may
# do anything on it.
#
#   scripts/mariadb-test-server.sh start   # prints: export ORVDB_MARIADB=...
#   scripts/mariadb-test-server.sh stop
#
# eval "$(scripts/mariadb-test-server.sh start)" makes the tests use it; they
# skip, saying why, when ORVDB_MARIADB is unset. ORVDB_MARIADB_PORT chooses
# the port (default 33061).
set -euo pipefail

port="${ORVDB_MARIADB_PORT:-33061}"
base="/tmp/orvdb-mariadb-$(id -u)-$port"
datadir="$base/data"
socket="$base/mysqld.sock"
pidfile="$base/mysqld.pid"
log="$base/server.log"
url="mariadb://orvdb:orvdb@127.0.0.1:$port/"

running() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

start() {
  if running; then
    echo "export ORVDB_MARIADB=$url"
    return 0
  fi
  for tool in mariadbd mariadb-install-db mariadb; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
      echo "mariadb-test-server: $tool is not installed (scripts/install-deps.sh)" >&2
      return 1
    fi
  done
  rm -rf "$base"
  mkdir -p "$datadir"
  mariadb-install-db --no-defaults --datadir="$datadir" --user="$(id -un)" \
    --auth-root-authentication-method=normal --skip-test-db >"$base/install.log" 2>&1 || {
    echo "mariadb-test-server: mariadb-install-db failed, see $base/install.log" >&2
    return 1
  }
  local server=mariadbd
  command -v mariadbd >/dev/null 2>&1 || server=/usr/sbin/mariadbd
  # Durability does not matter for a throwaway server; speed does.
  "$server" --no-defaults --datadir="$datadir" --socket="$socket" --pid-file="$pidfile" \
    --port="$port" --bind-address=127.0.0.1 --user="$(id -un)" \
    --innodb-flush-log-at-trx-commit=0 --innodb-buffer-pool-size=256M \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --max-allowed-packet=64M --log-error="$log" >/dev/null 2>&1 &
  for _ in $(seq 300); do
    if mariadb --no-defaults --socket="$socket" -uroot -e 'SELECT 1' >/dev/null 2>&1; then
      break
    fi
    sleep 0.1
  done
  mariadb --no-defaults --socket="$socket" -uroot -e "
    CREATE USER IF NOT EXISTS 'orvdb'@'127.0.0.1' IDENTIFIED BY 'orvdb';
    CREATE USER IF NOT EXISTS 'orvdb'@'localhost' IDENTIFIED BY 'orvdb';
    GRANT ALL ON *.* TO 'orvdb'@'127.0.0.1';
    GRANT ALL ON *.* TO 'orvdb'@'localhost';" || {
    echo "mariadb-test-server: the server did not start, see $log" >&2
    return 1
  }
  echo "export ORVDB_MARIADB=$url"
}

stop() {
  if running; then
    local pid
    pid="$(cat "$pidfile")"
    kill "$pid"
    for _ in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$base"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
