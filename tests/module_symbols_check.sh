#!/usr/bin/env bash
# Every function of the program's own that a module calls is exported by each program that loads
# it, so that the module finds it when it is loaded (and calls the program's only copy).
#   module_symbols_check.sh PROGRAM... -- MODULE...
set -euo pipefail
programs=()
while [ "$1" != -- ]; do programs+=("$1"); shift; done
shift
failed=0
for module in "$@"; do
  needed=$(nm -D --undefined-only "$module" | awk '{print $2}' | grep -F 10goldspiral | sort -u)
  [ -n "$needed" ] || { echo "FAIL $module calls nothing of the program's: the check would see nothing"; failed=1; }
  for program in "${programs[@]}"; do
    missing=$(comm -23 <(echo "$needed") <(nm -D --defined-only "$program" | awk '{print $3}' | sort -u))
    if [ -n "$missing" ]; then
      echo "FAIL $program does not export what $(basename "$module") calls:"
      echo "$missing" | c++filt | sed 's/^/  /'
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "every module finds what it calls in: ${programs[*]}"
exit $failed
