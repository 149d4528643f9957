#!/usr/bin/env bash
# Every skip in the tests says what it needs through tests/requirement.h or tests/requirement.py,
# so that CI, where every need is met, fails a test instead of letting it skip unseen; a skip that
# no machine can lift in a build says so through the same files. A bare skip fails this check.
#   tests/skips_check.sh TESTS_FOLDER
set -euo pipefail
cd "$1"
bare=$(grep -nE 'GTEST_SKIP|print\(f?"SKIP' -- *.cpp *.h *.py | grep -vE '^requirement\.(h|py):' || true)
if [ -n "$bare" ]; then
  echo "skips that CI would not see: use GOLDSPIRAL_NEED (requirement.h) or need (requirement.py)"
  echo "$bare"
  exit 1
fi
echo "every skip says what it needs"
