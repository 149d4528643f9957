#!/usr/bin/env bash
# Builds goldspiral with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGOLDSPIRAL_SANITIZE=ON -DGOLDSPIRAL_WINDOW=ON -DGOLDSPIRAL_BENCH=OFF \
      -DBUILD_TESTING=ON -DGOLDSPIRAL_WERROR="${GOLDSPIRAL_WERROR:-OFF}" >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
export LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
