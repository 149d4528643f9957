#!/usr/bin/env bash
# Installs what is missing, builds goldspiral and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGOLDSPIRAL_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/src/goldspiral "$@"
