#!/usr/bin/env bash
# A test command as slow to stop as a demo whose children ignore TERM: it
# starts, in a session of its own, a child that starts a PVM daemon of its
# own (tests/fixtures/pvmd.sh, the child its owner, as the demo's), then
# ignores TERM; and it ignores TERM itself. Once all of it runs, the child
# writes the daemon's folder to READY_FILE.daemon, then its temporary
# folder (TMPDIR) to READY_FILE.
#   slow_on_term.sh READY_FILE PVMD_SH
setsid bash -c '
    "$1" start "$TMPDIR/own" $$ >/dev/null || exit 1
    trap "" TERM
    cat "$TMPDIR/own/pvm_tmp" >"$0.daemon"
    echo "$TMPDIR" >"$0"
    while :; do sleep 1; done' "$1" "$2" &
trap '' TERM
while :; do sleep 1; done
