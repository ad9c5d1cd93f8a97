#!/usr/bin/env bash
# A test command built as the leak check is: it runs a child in a process
# group of its own (under timeout) and stops it when it is stopped itself.
# Once the child runs, writes its temporary folder (TMPDIR) to READY_FILE,
# then waits for the child.
#   grouped_child.sh READY_FILE
. "${0%/*}/../fixtures/stop.sh"
# A signal between the child's start and the record of its pid finds it in $!.
stop_child() { [ -z "$!" ] || stop_group 3 "$!"; }
on_exit stop_child
timeout 300 sleep 300 &
echo "$TMPDIR" >"$1"
wait "$!"
