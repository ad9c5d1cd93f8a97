#!/usr/bin/env bash
# Runs one fuzz target's command line, its output passed on, and ends with its
# status. A run that libFuzzer ends on an input slower than its -timeout (status
# 70, "libFuzzer: timeout after N seconds") fails with a last line that says so:
# a time-out, not a crash.
#   tests/fuzz/run_target.sh NAME COMMAND [ARGS...]
set -uo pipefail
name=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
seconds=$(sed -n 's/.*ERROR: libFuzzer: timeout after \([0-9]*\) seconds.*/\1/p' "$log" | head -n 1)
if [ "$status" -eq 70 ] && [ -n "$seconds" ]; then
    unit=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "fuzz.$name: timed out, not a crash: one input ran for $seconds s, a slow input (saved as ${unit:-?})"
fi
exit "$status"
