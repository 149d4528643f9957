#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on its corpus.
#   scripts/fuzz.sh [SECONDS]           (60 by default) new inputs go to build-fuzz/corpus/
#   scripts/fuzz.sh --merge [SECONDS]   and then the new inputs that add coverage join fuzz/corpus/
# The committed corpus is only read, so a run leaves the tree as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
merge=false
if [ "${1:-}" = --merge ]; then merge=true; shift; fi
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  # CI (CI=true) installs clang with scripts/deps.sh test: there its absence fails, as a test's would.
  [ "${CI:-}" = true ] && { echo "fuzz: clang++ is not installed, which CI has" >&2; exit 1; }
  echo "fuzz: clang++ is not installed, skipping the fuzz runs"
  exit 0
fi
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLDSPIRAL_FUZZ=ON \
      -DGOLDSPIRAL_WINDOW=OFF -DGOLDSPIRAL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target field_conversion_fuzz drawing_fuzz bmp_fuzz recipe_fuzz video_recipe_fuzz palette_fuzz
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# Inputs of up to 4 KB, and 64 KB for the videos, whose tag sits past the boxes or elements
# before it.
max_len() { if [ "$1" = video_recipe ]; then echo 65536; else echo 4096; fi; }
for target in field_conversion drawing bmp recipe video_recipe palette; do
  # libFuzzer writes new inputs into its first corpus folder: the build tree's.
  grown="build-fuzz/corpus/$target"
  mkdir -p "$grown" "fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/$target.log"
  if ! "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="$(max_len $target)" -timeout=60 \
       -artifact_prefix="build-fuzz/$target-" "$grown" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $target found a fault; the input is in build-fuzz/$target-*"
    exit 1
  fi
  grep -E '^Done' "$log" || true
  if $merge; then
    "build-fuzz/fuzz/${target}_fuzz" -merge=1 -max_len="$(max_len $target)" "fuzz/corpus/$target" "$grown" >>"$log" 2>&1
    echo "fuzz: merged $target's new inputs into fuzz/corpus/$target"
  fi
done
