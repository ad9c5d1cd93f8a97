#!/usr/bin/env bash
# Runs the benchmarks against a private PVM daemon, started here and
# stopped afterwards; without a DISPLAY, on a virtual display (Xvfb) started
# and stopped the same way. Both are tied to this script, and so is the
# benchmark: they go within a second or so of its end, however it ends.
#   bench/run.sh [benchmark options...]     (e.g. --benchmark_filter=Raw)
# BUILD_DIR names the build tree (default: build/ beside bench/); the
# daemon and the display keep their state in BUILD_DIR/bench-state.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
binary="$build/bin/zorvane_bench"
state="$build/bench-state"
. "$root/bench/monitor_session.sh"
require_built zorvane_bench
pvmd="$fixtures/pvmd.sh"
xvfb="$fixtures/xvfb.sh"
# An INT, TERM or HUP (a Ctrl-C, a closed terminal) stops the benchmark
# with its process group, then the daemon and the display.
started_xvfb=0
cleanup() {
    stop_jobs 3
    "$pvmd" stop "$state"
    if [ "$started_xvfb" -eq 1 ]; then "$xvfb" stop "$state"; fi
    untie
}
on_exit cleanup
"$pvmd" start "$state" $$ || exit 1
if [ -z "${DISPLAY:-}" ]; then
    started_xvfb=1
    "$xvfb" start "$state" $$ || exit 1
    read -r DISPLAY <"$state/display"
    export DISPLAY
fi
read -r PVM_TMP <"$state/pvm_tmp"
export PVM_ROOT=/usr/lib/pvm3 PVM_ALLOW_ROOT=1 PVM_TMP
# Interleaved repetitions: a change of load on the machine hits every
# benchmark alike instead of the one that happened to run then.
# The monitor has no console: its standard input is empty.
timeout -k 5 900 "$binary" --benchmark_enable_random_interleaving=true "$@" </dev/null &
bench=$!
job_started
tie "$job"
wait "$bench"
