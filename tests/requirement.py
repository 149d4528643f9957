"""What a check needs of the machine, as tests/requirement.h has it for the C++ tests: a need not
met skips the check on a developer's machine and says what it needs; in CI (CI=true), which has
every tool scripts/deps.sh installs, it is a failure instead."""
import os


def every_need_is_met():
    return os.environ.get("CI") == "true"


def need(met, what, fails):
    """True where met. Otherwise the check is skipped, or in CI a failure is added to fails."""
    if met:
        return True
    if every_need_is_met():
        fails.append(f"needs {what}, which CI has: this check may not skip there")
    else:
        print(f"SKIP: needs {what}")
    return False


def not_in_this_build(why):
    """A check that this build can never run, on any machine, CI's included."""
    print(f"SKIP: not in this build: {why}")
