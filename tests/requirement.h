// What a test needs of the machine it runs on: root, a tmpfs it may mount, ACLs, strace, an X
// display. On a developer's machine a need not met skips the test and says what it needs. CI
// (CI=true in the environment, as CI services set it) runs as root with every tool that
// scripts/deps.sh installs, so there a need not met fails the test: nothing skips unseen.
// tests/requirement.py keeps the same rule for the Python checks, and tests/skips_check.sh
// holds every skip to these two.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace goldspiral::testing {

// In CI every need is met.
inline bool everyNeedIsMet() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace goldspiral::testing

// Goes on where met; otherwise ends the test (or its SetUp), skipped or, in CI, failed.
//   GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
#define GOLDSPIRAL_NEED(met, what)                                                      \
  switch (0)                                                                            \
  case 0:                                                                               \
  default:                                                                              \
    if (met) {                                                                          \
    } else if (::goldspiral::testing::everyNeedIsMet())                                 \
      GTEST_FAIL() << "needs " << (what) << ", which CI has: this test may not skip there"; \
    else                                                                                \
      GTEST_SKIP() << "needs " << (what)

// A test that this build can never run, on any machine, CI's included (AddressSanitizer's
// shadow memory under a limit on address space): skipped everywhere, saying why.
#define GOLDSPIRAL_NOT_IN_THIS_BUILD(why) GTEST_SKIP() << "not in this build: " << (why)
