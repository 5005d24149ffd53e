# Sourced: a throwaway PostgreSQL cluster on 127.0.0.1, removed when the shell exits.
#   pg_temporal <first port> [initdb options...]
# sets pgbin, pgdir (the cluster is $pgdir/datos), como_pg (runs as the postgres user when root)
# and puerto; the cluster's log is $pgdir/registro.
pg_temporal() {
  local primero=$1
  shift
  pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  pgdir=$(mktemp -d /tmp/kem-pg.XXXXXX)
  como_pg=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$pgdir"
    como_pg=(runuser -u postgres --)
  fi
  trap '"${como_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/datos" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$pgdir"' EXIT
  "${como_pg[@]}" "$pgbin/initdb" -D "$pgdir/datos" -U postgres "$@" >/dev/null
  puerto=
  local p
  for p in $(seq "$primero" "$((primero + 67))"); do
    if "${como_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/datos" -l "$pgdir/registro" -w -t 20 \
         -o "-c listen_addresses=127.0.0.1 -p $p -k $pgdir -c fsync=off" start >/dev/null; then
      puerto=$p
      break
    fi
  done
  [ -n "$puerto" ] || { echo "PostgreSQL did not start"; cat "$pgdir/registro"; exit 1; }
}
