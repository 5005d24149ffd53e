#!/usr/bin/env bash
# Builds everything and runs every test, the data layer against SQLite and a throwaway
# PostgreSQL server on the loopback interface, then builds and checks the Debian package; fails
# when a test or a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dependencias.sh
cmake -S . -B build -G Ninja
cmake --build build

# A throwaway PostgreSQL cluster, trusted on 127.0.0.1 only, removed on exit.
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgdir=$(mktemp -d /tmp/kem-pg.XXXXXX)
como_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pgdir"
  como_pg=(runuser -u postgres --)
fi
detener() { "${como_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/datos" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$pgdir"; }
trap detener EXIT
"${como_pg[@]}" "$pgbin/initdb" -D "$pgdir/datos" -U postgres --auth=trust >/dev/null
arrancado=
for puerto in $(seq 55432 55499); do
  if "${como_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/datos" -l "$pgdir/registro" -w -t 20 \
       -o "-c listen_addresses=127.0.0.1 -p $puerto -k $pgdir -c fsync=off" start >/dev/null; then
    arrancado=$puerto
    break
  fi
done
[ -n "$arrancado" ] || { echo "PostgreSQL did not start"; cat "$pgdir/registro"; exit 1; }
export KEM_PRUEBA_PG="127.0.0.1:$arrancado"

ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

# The Debian package, built and checked without installing it.
tools/paquete.sh build
