#!/usr/bin/env bash
# Runs the benchmarks against a private PVM daemon, started here and
# stopped afterwards.
#   bench/run.sh [benchmark options...]     (e.g. --benchmark_filter=Raw)
# BUILD_DIR names the build tree (default: build/ beside bench/); the
# daemon keeps its files in BUILD_DIR/bench-state.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
binary="$build/bin/zorvane_bench"
state="$build/bench-state"
pvmd="$root/tests/fixtures/pvmd.sh"
if [ ! -x "$binary" ]; then
    echo "no $binary: build first (cmake -S $root -B $build && cmake --build $build)" >&2
    exit 2
fi
"$pvmd" start "$state" || exit 1
trap '"$pvmd" stop "$state"' EXIT
export PVM_ROOT=/usr/lib/pvm3 PVM_ALLOW_ROOT=1 PVM_TMP="$state/pvm"
# Interleaved repetitions: a change of load on the machine hits every
# benchmark alike instead of the one that happened to run then.
timeout -k 5 900 "$binary" --benchmark_enable_random_interleaving=true "$@"
