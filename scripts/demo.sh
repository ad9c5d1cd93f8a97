#!/usr/bin/env bash
# Shows the built program at work: a sample memory that serves evolving
# statistics for the evaluations "cost" and "area", watched by the monitor.
#   scripts/demo.sh BUILD_DIR [STATE_DIR]     (default STATE_DIR: BUILD_DIR/demo)
# scripts/run.sh builds, then runs this. With a DISPLAY the monitor runs
# there until you close it (type exit at its "Zorvane: " prompt); without
# one it runs on a virtual display for a few seconds and writes a
# screenshot. A PVM daemon of your own is used when it answers; otherwise a
# private one is started, its files in a folder of its own under /tmp.
# The exit status is the monitor's. Without a DISPLAY the run fails, with a
# line, when the monitor ends before it is told to (its status and output
# follow the line) or the sample memory ends meanwhile (the monitor's lines
# about it follow). One demo at a time runs on a state folder: a second one
# refuses to start, with a line and status 1 (scripts/lock.sh).
# Everything started here is stopped when the script ends, on an INT, TERM
# or HUP too (tests/fixtures/stop.sh); the daemon, the display and the
# monitor, tied to this script, go within a second or so of its end
# however it ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$1/bin
state=${2:-$1/demo}
fixtures=$root/tests/fixtures
. "$fixtures/stop.sh"
. "$root/scripts/lock.sh"
mkdir -p "$state"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" -eq 0 ] && export PVM_ALLOW_ROOT=1

# Each flag is set before its start, so that a server whose start is cut
# short is stopped too; a stop finds nothing to do when nothing started.
started_pvmd=0 started_xvfb=0
cleanup() {
    set +e
    stop_jobs 3  # the probe, the sample memory, the monitor
    if [ "$started_xvfb" -eq 1 ]; then "$fixtures/xvfb.sh" stop "$state"; fi
    if [ "$started_pvmd" -eq 1 ]; then "$fixtures/pvmd.sh" stop "$state"; fi
    untie
}
on_exit cleanup

# The lock is held while any process of this run lives (they inherit it).
hold_demo_lock "$state" || exit 1

# The probe runs in the background, so that a signal is acted on at once.
daemon_file="${PVM_TMP:-/tmp}/pvmd.$(id -u)"
"$bin/pvmd_answers" "$daemon_file" &
job_started
if wait "$!" 2>/dev/null; then
    echo "using the running PVM daemon"
else
    if [ -e "$daemon_file" ]; then
        echo "the PVM daemon named in $daemon_file does not answer: starting a private one"
    fi
    started_pvmd=1
    "$fixtures/pvmd.sh" start "$state" $$
    read -r PVM_TMP <"$state/pvm_tmp"
    export PVM_TMP
fi

"$bin/memory_peer" --sample "$state/memory.log" >"$state/memory.out" 2>&1 &
memory_pid=$!
job_started
memory_job=$job
# From here on jobs may end, and nothing forks but those quiet about it
# (tests/fixtures/stop.sh: reaping_quietly): no command substitution.

# wait_for_line PATTERN FILE TENTHS: waits up to TENTHS tenths of a second
# for a line of FILE to match PATTERN.
wait_for_line() {
    local i
    for ((i = 0; i < $3; i++)); do
        reaping_quietly grep -q "$1" "$2" && return 0
        reaping_quietly sleep 0.1
    done
    return 1
}
memory_tid=""
if wait_for_line '^tid ' "$state/memory.out" 100; then
    read -r _ memory_tid _ <"$state/memory.out"
fi
[ -n "$memory_tid" ] || { reaping_quietly cat "$state/memory.out"; exit 1; }
echo "sample memory: task $memory_tid"

# memory_ended: whether the sample memory has ended; saying so, with the
# monitor's lines about it when given a file of the monitor's output, which
# has a few seconds to tell (it notices at its next poll).
memory_ended() {
    ! job_runs "$memory_job" || return 1
    echo "the sample memory (task $memory_tid) ended during the run${1:+; the monitor says:}" >&2
    [ -n "${1:-}" ] || return 0
    wait_for_line 'The memory task .* has ended' "$1" 30 || true
    reaping_quietly grep 'The memory task .* has ended' "$1" || true
}

# A poll every 0.3 s; once the windows exist, open two graph windows beside
# the statistics window.
cmd='set agent_pause 0.3
after 1500 {
    .statistics.f.b.g0.a invoke
    .statistics.f.b.g1.max invoke
    wm geometry .graph0_all +[expr {[winfo reqwidth .statistics] + 8}]+0
    wm geometry .graph1_max +[expr {[winfo reqwidth .statistics] + 8}]+320
}'
monitor=("$bin/zorvane" "$memory_tid" -evals "cost area" -cmd "$cmd")

# The monitor runs in the background, where a signal to this script is
# acted on at once, with this script's standard input as its console. It
# stays in this script's process group, a terminal's foreground group.
if [ -n "${DISPLAY:-}" ]; then
    "${monitor[@]}" <&0 &
    monitor_pid=$!
    job_started
    tie "$job"
    set +e
    wait "$monitor_pid" 2>/dev/null
    status=$?
    memory_ended || true
    exit "$status"
fi

started_xvfb=1
reaping_quietly "$fixtures/xvfb.sh" start "$state" $$ >/dev/null
read -r DISPLAY <"$state/display"
export DISPLAY
# The monitor's console stays open while the demo runs. Opened for reading
# and writing, the pipe is open at once, whether or not the monitor lives
# to open it.
reaping_quietly rm -f "$state/console"
reaping_quietly mkfifo "$state/console"
exec 4<>"$state/console"
"${monitor[@]}" <"$state/console" 4>&- >"$state/monitor.out" 2>&1 &
monitor_pid=$!
job_started
monitor_job=$job
tie "$job"
sleep 5 &
timer_pid=$!
job_started
# Whichever ends first of the run's time, the monitor and the memory.
set +e
wait -n -p ended "$timer_pid" "$monitor_pid" "$memory_pid" 2>/dev/null
status=$?
set -e
if [ "$ended" = "$monitor_pid" ]; then
    echo "the monitor ended before the demo's run was over, with status $status; its output:" >&2
    reaping_quietly cat "$state/monitor.out" >&2
    [ "$status" -eq 0 ] && exit 1
    exit "$status"
fi
! memory_ended "$state/monitor.out" || exit 1
shot=$state/screenshot.png
reaping_quietly xwd -root -silent -out "$state/screenshot.xwd"
reaping_quietly convert "xwd:$state/screenshot.xwd" -crop 640x760+0+0 +repage "png:$shot"
echo exit >&4  # typed on the monitor's console
set +e
wait "$monitor_pid" 2>/dev/null
status=$?
set -e
reaping_quietly rm -f "$state/screenshot.xwd"
if [ "$status" -ne 0 ]; then
    echo "the monitor ended with status $status:" >&2
    reaping_quietly cat "$state/monitor.out" >&2
    exit "$status"
fi
! memory_ended "$state/monitor.out" || exit 1
echo "no DISPLAY: ran on a virtual display; screenshot: $shot"
