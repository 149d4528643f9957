#!/usr/bin/env bash
# Installs what is missing, builds goldspiral and runs every test: the Release suite, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzzer.
#   FUZZ_SECONDS=N scripts/test.sh     fuzz each target N seconds (60 by default, 0 skips)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test

# Warnings fail the build here, in CI, and in the sanitizers' build below.
export GOLDSPIRAL_WERROR=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DGOLDSPIRAL_BENCH=ON -DGOLDSPIRAL_WINDOW=ON \
      -DGOLDSPIRAL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

bash scripts/sanitize.sh

seconds=${FUZZ_SECONDS:-60}
[ "$seconds" -gt 0 ] && bash scripts/fuzz.sh "$seconds"
echo "all test suites passed"
