#!/usr/bin/env bash
# Builds Kem2018 and starts it from its run folder (embedded SQLite database by default).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dependencias.sh
cmake -S . -B build -G Ninja
cmake --build build
exec build/Kem2018/Kem2018
