#!/usr/bin/env bash
# A test command built as the leak check is: it runs a child in a process
# group of its own (under timeout) and stops it when it is stopped itself.
# Once the child runs, writes its temporary folder (TMPDIR) to READY_FILE,
# then waits for the child.
#   grouped_child.sh READY_FILE
timeout 300 sleep 300 &
child=$!
trap 'kill -TERM "$child"; exit 143' INT TERM
echo "$TMPDIR" >"$1"
wait "$child"
