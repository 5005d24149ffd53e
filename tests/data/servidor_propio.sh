#!/usr/bin/env bash
# Runs the given test program's ServidorPropio cases against a PostgreSQL server of their own,
# which they may stop and restart, with password logins on 127.0.0.1. The server is removed on exit.
set -euo pipefail
prueba=$1
if ! ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then echo "no PostgreSQL server binaries"; exit 1; fi
  echo "no PostgreSQL server binaries: skipped"; exit 0
fi
. "$(dirname "$0")/../../tools/pg-temporal.sh"
clave=$(mktemp)
echo "clave-postgres-prueba" > "$clave"
chmod 644 "$clave"
pg_temporal 55700 --auth-local=trust --auth-host=scram-sha-256 --pwfile="$clave"
rm -f "$clave"
ctl="${como_pg[*]} $pgbin/pg_ctl -D $pgdir/datos -l $pgdir/registro -w -t 20"
export KEM_PRUEBA_PG_PROPIO="127.0.0.1:$puerto"
export KEM_PRUEBA_PG_CLAVE="clave-postgres-prueba"
export KEM_PRUEBA_PG_PARA="$ctl -m fast stop"
export KEM_PRUEBA_PG_ARRANCA="$ctl -o '-c listen_addresses=127.0.0.1 -p $puerto -k $pgdir -c fsync=off' start"
export KEM_PRUEBA_PG_REINICIA="$ctl -m fast restart"
"$prueba" --gtest_filter='ServidorPropio.*'
