#!/bin/sh
# Writes the linker options that make a program hold every function of the program's own that a
# module calls: one -u for each such symbol the module leaves undefined. The file is rewritten
# only when it changes, so that a module rebuilt calling the same things relinks nothing.
#   module_needs.sh NM MODULE OPTIONS_FILE
set -eu
nm=$1 module=$2 out=$3
"$nm" -D --undefined-only "$module" | awk '$2 ~ /10goldspiral/ { print "-Wl,-u," $2 }' | sort -u >"$out.new"
if [ ! -s "$out.new" ]; then
  echo "$module calls nothing of the program's" >&2
  rm -f "$out.new"
  exit 1
fi
if cmp -s "$out.new" "$out"; then rm -f "$out.new"; else mv "$out.new" "$out"; fi
