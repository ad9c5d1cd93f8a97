#!/usr/bin/env bash
# Runs the test that kills the PVM daemon and the memory together under the
# polling monitor RUNS times (default 30) and says in how many runs the
# monitor ended in time. The failed runs' CTest output stays in
# $build/lost_together.
#   bench/lost_together.sh [RUNS]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
runs=${1:-30}
test=zorvane_lost_peer_test.LostPeer.DaemonAndMemoryLostTogether
logs="$build/lost_together"
rm -rf "$logs" && mkdir -p "$logs"
ended=0
for run in $(seq "$runs"); do
    if ctest --test-dir "$build" -R "^$test\$" --output-on-failure >"$logs/$run.log" 2>&1; then
        ended=$((ended + 1))
        rm -f "$logs/$run.log"
    fi
done
echo "$ended of $runs runs ended in time"
[ "$ended" -eq "$runs" ]
