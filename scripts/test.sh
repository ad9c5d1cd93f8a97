#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite
# (scripts/suite.sh). Ends with CTest's summary line; the exit status is
# non-zero on any failure.
#   scripts/test.sh [BUILD_DIR]     (default: build in the checkout)
# A second one on a build folder that a suite uses refuses at once, before
# it installs or builds anything (scripts/lock.sh). Stopped (INT, TERM,
# HUP), it stops its build first, the compilers included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build}")
. "$root/scripts/lock.sh"
. "$root/scripts/build_first.sh"
hold_suite_lock "$build" || exit 1
build_first "$build"
exec "$root/scripts/suite.sh" "$build"
