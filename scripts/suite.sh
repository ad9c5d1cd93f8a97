#!/usr/bin/env bash
# Runs the test suite of a build and ends with CTest's summary line; the
# exit status is non-zero on any failure.
#   scripts/suite.sh BUILD_DIR                (scripts/test.sh builds, then runs this)
# CTest's output also goes to BUILD_DIR/ctest.log. CTest runs in a process
# group of its own with the tests' wrappers (build/bin/run_test). When
# the script ends, on an INT, TERM or HUP too, it stops that group (TERM,
# repeated, which each wrapper passes on to its test; KILL 30 seconds on,
# well after the wrappers' own grace),
# then the suite's daemon and display, then whatever else it started is
# left (every process started here carries a mark of the script's in its
# environment, whatever its process group or session): when the script has
# returned, nothing it started runs. A KILL to the script alone is met by a
# watcher (tests/fixtures/stop.sh: tie) that stops CTest's group and, with a
# second's grace, all else the script started but the fixtures' watchers,
# which then stop their servers and remove their folders, as the tests'
# wrappers remove theirs: all of it is gone within about two seconds.
# One suite at a time runs on a build folder: a second one refuses at once,
# with a line and status 1, before it touches anything (scripts/lock.sh).
# Before the summary line comes a line for each test CTest skipped: its
# name and why, which CTest's own output does not say.
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/suite.sh BUILD_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
fixtures=$root/tests/fixtures
. "$root/scripts/lock.sh"
hold_suite_lock "$build" || exit 1
. "$fixtures/stop.sh"

exec 3> >(tee "$build/ctest.log")
start_of $!
tee_job=$!:$start

# The tee ends once every writer has: all that the suite started.
finish() {
    stop_jobs 30
    "$fixtures/stop_servers.sh" "$build/fixtures"
    sweep 10
    untie
    exec 3>&-
    for _ in $(seq 20); do job_runs "$tee_job" || break; sleep 0.1; done
    stop_group 1 "$tee_job"
}
on_exit finish

# report_skipped: "NAME skipped: REASON" for each test that CTest's output
# lists as skipped, in its order. The reason is the test's output as CTest
# logged it (Testing/Temporary/LastTest.log): GoogleTest's message, the
# lines after "FILE:LINE: Skipped", joined; else the output's last line.
report_skipped() {
    local tests=$build/Testing/Temporary/LastTest.log
    [ -f "$tests" ] || return 0
    awk '
        FILENAME == ARGV[1] {
            if ($0 == "The following tests did not run:") listing = 1
            else if (listing && sub(/^\t *[0-9]+ - /, "")) { if (sub(/ \(Skipped\)$/, "")) order[++n] = $0 }
            else listing = 0
            next
        }
        !output {
            if (sub(/^[0-9]+\/[0-9]+ Testing: /, "")) name = $0
            else if ($0 == "Output:") { output = 1; getline; last = ""; message = 0; why[name] = "" }
            next
        }
        {
            ended = sub(/<end of output>$/, "")
            if (message) {
                if ($0 == "" || /^\[  SKIPPED \] /) message = 0
                else why[name] = why[name] (why[name] == "" ? "" : " ") $0
            } else if (/:[0-9]+: Skipped$/) {
                message = 1; gtest[name] = 1
            } else if ($0 != "") {
                last = $0
            }
            if (ended) { output = 0; if (!gtest[name]) why[name] = last }
        }
        END {
            for (i = 1; i <= n; i++) print order[i] " skipped" (why[order[i]] == "" ? "" : ": " why[order[i]])
        }
    ' "$build/ctest.log" "$tests"
}

# Which tests run together is for CTest's resources to say: a slot a core
# for each CPU-bound test, none for a test that only waits
# (tests/cpu_resources.cmake). The places (-j) are more than ever run at
# once, so that the waiting tests never hold a core's.
mark_children
setsid ctest --test-dir "$build" --output-on-failure -j 1024 >&3 2>&1 &
ctest_pid=$!  # setsid makes CTest's own process the leader: the group's id
job_started
# Killed outright, this script leaves its log's tee to end with the last
# of its writers: the watcher holds no end of it.
# Then the fixtures' stops drop what a fixture's start, cut short as CTest
# began it, left of its record, as finish does.
tie "$job" 30 marked "$fixtures/stop_servers.sh" "$build/fixtures" 3>&-
wait "$ctest_pid" 2>/dev/null
status=$?
finish
report_skipped
grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1
exit "$status"
