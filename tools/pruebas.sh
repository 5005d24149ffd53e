#!/usr/bin/env bash
# Builds everything and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dependencias.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
