#!/usr/bin/env bash
# Runs the given test program's ServidorPropio cases against a PostgreSQL server of their own,
# which they may restart, with password logins on 127.0.0.1. The server is removed on exit.
set -euo pipefail
prueba=$1
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$pgbin" ]; then
  if [ -n "${CI:-}" ]; then echo "no PostgreSQL server binaries"; exit 1; fi
  echo "no PostgreSQL server binaries: skipped"; exit 0
fi
dir=$(mktemp -d /tmp/kem-pg-propio.XXXXXX)
como_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$dir"
  como_pg=(runuser -u postgres --)
fi
detener() { "${como_pg[@]}" "$pgbin/pg_ctl" -D "$dir/datos" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap detener EXIT
echo "clave-postgres-prueba" > "$dir/clave"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir/clave"
"${como_pg[@]}" "$pgbin/initdb" -D "$dir/datos" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
  --pwfile="$dir/clave" >/dev/null
puerto=
for p in $(seq 55700 55799); do
  if "${como_pg[@]}" "$pgbin/pg_ctl" -D "$dir/datos" -l "$dir/registro" -w -t 20 \
       -o "-c listen_addresses=127.0.0.1 -p $p -k $dir -c fsync=off" start >/dev/null; then
    puerto=$p
    break
  fi
done
[ -n "$puerto" ] || { echo "PostgreSQL did not start"; cat "$dir/registro"; exit 1; }
export KEM_PRUEBA_PG_PROPIO="127.0.0.1:$puerto"
export KEM_PRUEBA_PG_CLAVE="clave-postgres-prueba"
export KEM_PRUEBA_PG_PARA="${como_pg[*]} $pgbin/pg_ctl -D $dir/datos -m fast -w stop"
export KEM_PRUEBA_PG_ARRANCA="${como_pg[*]} $pgbin/pg_ctl -D $dir/datos -l $dir/registro -w -t 20 -o '-c listen_addresses=127.0.0.1 -p $puerto -k $dir -c fsync=off' start"
export KEM_PRUEBA_PG_REINICIA="${como_pg[*]} $pgbin/pg_ctl -D $dir/datos -l $dir/registro -m fast -w -t 20 restart"
"$prueba" --gtest_filter='ServidorPropio.*'
