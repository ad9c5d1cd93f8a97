#!/bin/sh
# PVM's remote shell (PVM_RSH) for the tests' two-host virtual machine
# (two_hosts.h). PVM runs "host_rsh.sh HOST COMMAND" to start HOST's daemon;
# this runs COMMAND in the namespaces of the one host it knows, PID
# namespace included, with that host's PVM_TMP. The host comes in the
# environment of the daemon that adds it: ZORVANE_RSH_HOST (its name),
# ZORVANE_RSH_PID (its first process) and ZORVANE_RSH_PVM_TMP.
[ "$1" = "$ZORVANE_RSH_HOST" ] || { echo "${0##*/}: no host $1 here" >&2; exit 1; }
shift
exec nsenter -t "$ZORVANE_RSH_PID" -n -u -m -p -- env PVM_TMP="$ZORVANE_RSH_PVM_TMP" sh -c "$*"
