#!/usr/bin/env bash
# Runs the benchmarks against a private PVM daemon, started here and
# stopped afterwards; without a DISPLAY, on a virtual display (Xvfb) started
# and stopped the same way. Both are tied to this script: they go within a
# second or so of its end, however it ends.
#   bench/run.sh [benchmark options...]     (e.g. --benchmark_filter=Raw)
# BUILD_DIR names the build tree (default: build/ beside bench/); the
# daemon and the display keep their state in BUILD_DIR/bench-state.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
binary="$build/bin/zorvane_bench"
state="$build/bench-state"
pvmd="$root/tests/fixtures/pvmd.sh"
xvfb="$root/tests/fixtures/xvfb.sh"
if [ ! -x "$binary" ]; then
    echo "no $binary: build first (cmake -S $root -B $build && cmake --build $build)" >&2
    exit 2
fi
"$pvmd" start "$state" $$ || exit 1
trap '"$pvmd" stop "$state"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    "$xvfb" start "$state" $$ || exit 1
    trap '"$pvmd" stop "$state"; "$xvfb" stop "$state"' EXIT
    DISPLAY=$(cat "$state/display")
    export DISPLAY
fi
PVM_TMP=$(cat "$state/pvm_tmp")
export PVM_ROOT=/usr/lib/pvm3 PVM_ALLOW_ROOT=1 PVM_TMP
# Interleaved repetitions: a change of load on the machine hits every
# benchmark alike instead of the one that happened to run then.
# The monitor has no console: its standard input is empty. The benchmark
# stays in this script's process group (--foreground), so that a Ctrl-C
# reaches it.
timeout --foreground -k 5 900 "$binary" --benchmark_enable_random_interleaving=true "$@" </dev/null
