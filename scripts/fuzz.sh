#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on its corpus.
#   scripts/fuzz.sh [SECONDS]     (60 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed, skipping the fuzz runs"; exit 0; }
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLDSPIRAL_FUZZ=ON \
      -DGOLDSPIRAL_WINDOW=OFF -DGOLDSPIRAL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target field_conversion_fuzz drawing_fuzz bmp_fuzz
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
for target in field_conversion drawing bmp; do
  mkdir -p "fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/$target.log"
  if ! "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=60 \
       -artifact_prefix="build-fuzz/$target-" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $target found a fault; the input is in build-fuzz/$target-*"
    exit 1
  fi
  grep -E '^Done' "$log" || true
done
