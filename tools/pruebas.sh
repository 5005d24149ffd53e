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
. tools/pg-temporal.sh
pg_temporal 55432 --auth=trust
export KEM_PRUEBA_PG="127.0.0.1:$puerto"

ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

# The Debian package, built and checked without installing it.
tools/paquete.sh build
