#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test suite. `start DIR [NAME=VALUE...]` creates one in DIR
# and serves it on a Unix socket in DIR only (no TCP), with the database "curavel" of the superuser
# "curavel", trusted from local connections, and the given settings of the server on top of the
# script's own; `stop DIR` stops it and removes DIR. `halt DIR` stops the server as an operator does
# (fast shutdown) and keeps the data, `resume DIR` starts it again with the same settings. `pooler DIR`
# puts PgBouncer in front of it, in transaction mode with two server connections, on the socket
# folder DIR, port 6432 (stopped with the cluster). PostgreSQL
# refuses to run as root, so under root (as in CI) the cluster belongs to the unprivileged account of
# Debian's package.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
action=${1:?start, stop, halt or resume}
dir=${2:?the cluster folder}
shift 2

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/pooler/pgbouncer.pid" ]; then
    kill "$(cat "$dir/pooler/pgbouncer.pid")" || true
  fi
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$dir"
}

serve() {
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -o "$(cat "$dir/settings")" start >/dev/null \
    || { cat "$dir/data/server.log"; exit 1; }
}

case $action in
start)
  stop # what a run that was cut short left behind
  mkdir -p "$dir"
  chmod 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U curavel --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" || { cat "$dir/initdb.log"; exit 1; }
  # Durability is of no use to a cluster thrown away after the run.
  settings="-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=800"
  settings+=" -c shared_buffers=32MB -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  for setting in "$@"; do settings+=" -c $setting"; done
  echo "$settings" >"$dir/settings"
  serve
  as_owner "$bin/createdb" -h "$dir" -U curavel curavel
  ;;
stop) stop ;;
halt) as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ;;
resume) serve ;;
pooler)
  mkdir -p "$dir/pooler"
  cat >"$dir/pooler/pgbouncer.ini" <<EOF
[databases]
curavel = host=$dir dbname=curavel user=curavel
[pgbouncer]
listen_addr =
unix_socket_dir = $dir
listen_port = 6432
auth_type = any
pool_mode = transaction
default_pool_size = 2
logfile = $dir/pooler/pgbouncer.log
pidfile = $dir/pooler/pgbouncer.pid
EOF
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir/pooler"
  as_owner /usr/sbin/pgbouncer -d "$dir/pooler/pgbouncer.ini" || { cat "$dir/pooler/pgbouncer.log"; exit 1; }
  ;;
*) echo "usage: $0 start DIR [NAME=VALUE...] | stop DIR | halt DIR | resume DIR | pooler DIR" >&2; exit 2 ;;
esac
