#!/usr/bin/env bash
# Runs the test suite of a build and ends with CTest's summary line; the
# exit status is non-zero on any failure.
#   scripts/suite.sh BUILD_DIR                (scripts/test.sh builds, then runs this)
# CTest's output also goes to BUILD_DIR/ctest.log. CTest runs in a process
# group of its own with the tests' wrappers (tests/fixtures/run.sh): on an
# INT or TERM this script sends that group TERM, each wrapper passes it on
# to its test, and once the group has ended (or 15 seconds on, killed) the
# suite's daemon and display are stopped and the script ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1

exec 3> >(tee "$build/ctest.log")
tee_pid=$!

stop_suite() {
    set +e
    # A signal may come between CTest's start and the line that records its
    # pid: $! names it then.
    local group=${ctest_pid:-$!}
    kill -TERM -- -"$group" 2>/dev/null
    for _ in $(seq 150); do
        kill -0 -- -"$group" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- -"$group" 2>/dev/null
    "$root/tests/fixtures/pvmd.sh" stop "$build/fixtures"
    "$root/tests/fixtures/xvfb.sh" stop "$build/fixtures"
}
trap 'stop_suite; exit 130' INT
trap 'stop_suite; exit 143' TERM

setsid ctest --test-dir "$build" --output-on-failure -j "$(nproc)" >&3 2>&1 &
ctest_pid=$!  # setsid makes CTest's own process the leader: the group's id
set +e
wait "$ctest_pid"
status=$?
set -e
exec 3>&-
wait "$tee_pid"
grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1
exit "$status"
