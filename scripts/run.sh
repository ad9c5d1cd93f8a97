#!/usr/bin/env bash
# Installs what is needed, builds the program and shows it at work
# (scripts/demo.sh): a sample memory that serves evolving statistics for
# the evaluations "cost" and "area", watched by the monitor. With a DISPLAY
# the monitor runs there until you close it (type exit at its "Zorvane: "
# prompt); without one it runs on a virtual display for a few seconds and
# writes a screenshot.
#   scripts/run.sh [BUILD_DIR]     (default: build in the checkout)
# A second run on the same build folder refuses at once, before it installs
# or builds anything, as a second demo does (scripts/lock.sh). Stopped
# (INT, TERM, HUP), it stops its build first, the compilers included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build}")
. "$root/scripts/lock.sh"
. "$root/scripts/build_first.sh"
hold_demo_lock "$build/demo" "build folder" || exit 1
build_first "$build" zorvane memory_peer pvmd_answers
exec "$root/scripts/demo.sh" "$build"
