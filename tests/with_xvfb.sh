#!/usr/bin/env bash
# Runs a command on a display of its own: Xvfb with the openbox window manager, both stopped
# when the command ends.
#   tests/with_xvfb.sh WIDTHxHEIGHT command args...
set -euo pipefail
size=$1
shift
# Xvfb picks a free display number itself and writes it when it is ready, so tests running side
# by side never share one.
number=$(mktemp)
Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -dpi 96 5>"$number" >/dev/null 2>&1 &
xvfb=$!
wm=
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$number"
}
trap stop EXIT
for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
[ -s "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$number")"
export DISPLAY=$display
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
sleep 0.5  # the window manager announces itself before it has taken over the screen
"$@"
