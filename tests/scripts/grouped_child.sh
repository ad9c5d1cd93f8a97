#!/usr/bin/env bash
# A test command built as the leak check is: it runs a child in a process
# group of its own (under timeout) and stops it when it is stopped itself.
# Once the child runs, writes its temporary folder (TMPDIR) to READY_FILE,
# then waits for the child.
#   grouped_child.sh READY_FILE
. "${0%/*}/../fixtures/stop.sh"
stop_child() { stop_jobs 3; }
on_exit stop_child
timeout 300 sleep 300 &
job_started
echo "$TMPDIR" >"$1"
wait "$!"
