#!/usr/bin/env bash
# Runs a command with a D-Bus session bus and the accessibility bus of its own, as a desktop
# session has them, so that AT-SPI clients see the programs it starts:
#   dbus-run-session -- tests/with_atspi.sh command args...
set -euo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
registry=
stop() {
  [ -n "$registry" ] && kill "$registry" 2>/dev/null || true
  kill "$launcher" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop EXIT
# The registry starts once the accessibility bus is there; it is asked for by name.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
/usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
registry=$!
"$@"
