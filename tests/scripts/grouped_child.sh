#!/usr/bin/env bash
# A test command built as the leak check is: it runs a child in a process
# group of its own (under timeout) and stops it when it is stopped itself.
# Creates READY_FILE once the child runs, then waits for it.
#   grouped_child.sh READY_FILE
timeout 300 sleep 300 &
child=$!
trap 'kill -TERM "$child"; exit 143' INT TERM
touch "$1"
wait "$child"
