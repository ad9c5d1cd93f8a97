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
# follow the line), or the sample memory or the virtual display ends
# meanwhile (the monitor's lines about the memory follow, when it has any).
# One demo at a time runs on a state folder: a second one refuses to start,
# with a line and status 1 (scripts/lock.sh). The lock is held by this
# script and the servers tied to it, which go within a second or so of its
# end, never by the probe, the memory, the monitor or what they start.
# Everything started here, what the monitor starts included, is stopped
# when the script ends, on an INT, TERM or HUP too (tests/fixtures/stop.sh),
# and nothing of bash's own shows; the daemon, the display and the
# monitor, tied to this script, go within a second or so of its end
# however it ends.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/demo.sh BUILD_DIR [STATE_DIR]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$1/bin
state=${2:-$1/demo}
fixtures=$root/tests/fixtures
. "$fixtures/stop.sh"
. "$root/scripts/lock.sh"
mkdir -p "$state"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" -eq 0 ] && export PVM_ALLOW_ROOT=1

# Every process started from here on carries a mark (tests/fixtures/stop.sh),
# whatever its process group or session: what the monitor starts too (a
# command typed on its console or sent to it), which is stopped at the end.
mark_children

# Each flag is set before its start, so that a server whose start is cut
# short is stopped too; a stop finds nothing to do when nothing started.
started_pvmd=0 started_xvfb=0
declare -A servers  # NAME=PID:START of each server this run started
cleanup() {
    set +e
    stop_jobs 3  # the probe, the sample memory, the monitor
    if [ "$started_xvfb" -eq 1 ]; then stop_server xvfb; fi
    if [ "$started_pvmd" -eq 1 ]; then stop_server pvmd; fi
    stop_marked 3
    untie
}
on_exit cleanup

# stop_server NAME: stops the fixture's server (tests/fixtures/NAME.sh),
# naming to the stop the one this run started: should it have ended, by the
# time the demo looked or only since, its record goes without a line about
# a stale one. The record itself goes only once the stop's clean-up is
# done, so that a stop cut short leaves it to the server's watcher, which
# does the whole stop again.
stop_server() {
    "$fixtures/$1.sh" stop "$state" ${servers[$1]:-}
    rm -f "$state/$1.err"
}

# wait_for_line PATTERN FILE TENTHS [JOB]: waits up to TENTHS tenths of a
# second for a line of FILE to match PATTERN, while JOB runs when one is
# given; fails when none comes. No command
# substitution here nor where the memory's task id is read: a signal to the
# group that kills its subshell is not acted on until later (bash leaves the
# trap pending), and the run would take the path of a memory that never
# started instead of ending with the signal's status.
wait_for_line() {
    local tenth
    for ((tenth = 0; tenth < $3; tenth++)); do
        grep -q "$1" "$2" && return 0
        [ -z "${4:-}" ] || job_runs "$4" || { grep -q "$1" "$2"; return; }
        sleep 0.1
    done
    return 1
}

# memory_ended [FILE]: whether the sample memory has ended; saying so, with
# the monitor's lines about it when given a file of the monitor's output
# that tells of it within a few seconds (it notices at its next poll).
memory_ended() {
    ! job_runs "$memory_job" || return 1
    local said="the sample memory (task $memory_tid) ended during the run"
    if [ -n "${1:-}" ] && wait_for_line 'The memory task .* has ended' "$1" 50; then
        echo "$said; the monitor says:"
        grep 'The memory task .* has ended' "$1"
    else
        echo "$said"
    fi >&5
}

# display_ended [FILE]: whether the virtual display has ended; saying so.
# Given a file of the monitor's output that says its X connection broke
# (Xlib's "X connection to :N broken" or "fatal IO error ... on X server"), or
# "failed" after a screenshot that failed, it waits up to 10 s for the
# display's end: its process may still be seen running for a while after
# its clients were cut off (its end is then the cause of theirs).
display_ended() {
    local limit=0
    if [ "${1:-}" = failed ] ||
        { [ -n "${1:-}" ] && grep -qF -e "X connection to $DISPLAY broken" -e "on X server \"$DISPLAY\"" "$1"; }; then
        limit=100
    fi
    for ((; limit > 0; limit--)); do job_runs "$xvfb_job" || break; sleep 0.1; done
    ! job_runs "$xvfb_job" || return 1
    echo "the virtual display ended during the run" >&5
}

# start_server NAME: starts the fixture's server (tests/fixtures/NAME.sh) for
# this run, in the background, so that a signal is acted on at once. What
# the fixture says on its standard error is shown once it has ended: when a
# signal to the group cuts it short, its bash reports the commands that the
# signal killed, which the cleanup leaves unsaid.
start_server() {
    local said=$state/$1.err status=0 pid start
    "$fixtures/$1.sh" start "$state" $$ 2>"$said" &
    job_started
    wait "$!" || status=$?
    cat "$said" >&5
    rm -f "$said"
    [ "$status" -eq 0 ] || return "$status"
    read -r pid start <"$state/$1.pid"
    servers[$1]=$pid:$start
}

# run_demo: the run, from the probe of a daemon to the monitor's end.
# Bash's own lines about the commands a signal to the group kills, a job
# that ends or a process it no longer knows, never show: what the script
# and its commands say goes to descriptor 5 (quiet_jobs).
run_demo() {
    quiet_jobs
    # The probe runs in the background, so that a signal is acted on at once.
    daemon_file="${PVM_TMP:-/tmp}/pvmd.$(id -u)"
    "$bin/pvmd_answers" "$daemon_file" 2>&5 9>&- &
    job_started
    if wait "$!" 2>/dev/null; then
        echo "using the running PVM daemon"
    else
        if [ -e "$daemon_file" ]; then
            echo "the PVM daemon named in $daemon_file does not answer: starting a private one"
        fi
        started_pvmd=1
        start_server pvmd
        read -r PVM_TMP <"$state/pvm_tmp"
        export PVM_TMP
    fi

    # The memory's status is never wanted: it is no job of the shell's, whose
    # end bash would report (tests/fixtures/stop.sh: forget_jobs). Its output
    # of an earlier run is emptied first: a child that has not yet opened the
    # file (a loaded machine) would leave that run's task id to be read.
    : >"$state/memory.out"
    "$bin/memory_peer" --sample "$state/memory.log" >"$state/memory.out" 2>&1 9>&- &
    job_started
    memory_job=$job
    forget_jobs "$memory_job"
    wait_for_line '^tid ' "$state/memory.out" 600 "$memory_job" || true
    local word tid
    memory_tid=""
    while read -r word tid _; do
        if [ "$word" = tid ]; then memory_tid=$tid; break; fi
    done <"$state/memory.out"
    if [ -z "$memory_tid" ]; then
        echo "the sample memory did not start; its output:" >&5
        cat "$state/memory.out" >&5
        exit 1
    fi
    echo "sample memory: task $memory_tid"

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

    # The monitor's status is wanted, and it may be killed at any moment.
    # The monitor runs in the background, where a signal to this script is
    # acted on at once, with this script's standard input as its console. It
    # stays in this script's process group, a terminal's foreground group.
    if [ -n "${DISPLAY:-}" ]; then
        "${monitor[@]}" <&0 2>&5 5>&- 9>&- &
        monitor_pid=$!
        job_started
        tie "$job"
        set +e
        wait "$monitor_pid"
        status=$?
        memory_ended || true
        exit "$status"
    fi

    # A run of 5 seconds, then a screenshot; it fails when the monitor, the
    # memory or the display ends first. A test may hold the run open longer,
    # until it has done what it does during the run: given a file in
    # ZORVANE_DEMO_HOLD, the run goes on while that file is there.
    started_xvfb=1
    start_server xvfb >/dev/null
    xvfb_job=${servers[xvfb]}
    read -r DISPLAY <"$state/display"
    export DISPLAY
    # The monitor's console stays open while the demo runs. Opened for reading
    # and writing, the pipe is open at once, whether or not the monitor lives
    # to open it.
    rm -f "$state/console"
    mkfifo "$state/console"
    exec 4<>"$state/console"
    "${monitor[@]}" <"$state/console" 4>&- 5>&- 9>&- >"$state/monitor.out" 2>&1 &
    monitor_pid=$!
    job_started
    monitor_job=$job
    tie "$job"
    {
        sleep 5
        while [ -n "${ZORVANE_DEMO_HOLD:-}" ] && [ -e "$ZORVANE_DEMO_HOLD" ]; do sleep 0.1; done
    } &
    job_started
    set +e
    wait -n "$!" "$monitor_pid"
    if ! job_runs "$monitor_job"; then
        wait "$monitor_pid"
        status=$?
        display_ended "$state/monitor.out"
        memory_ended
        echo "the monitor ended before the demo's run was over, with status $status; its output:" >&5
        cat "$state/monitor.out" >&5
        [ "$status" -eq 0 ] && exit 1
        exit "$status"
    fi
    set -e
    ! display_ended || exit 1
    ! memory_ended "$state/monitor.out" || exit 1
    shot=$state/screenshot.png
    # ImageMagick expands % in a file name (%d: a number): the picture goes
    # through its standard output.
    xwd -root -silent 2>&5 | convert xwd:- -crop 640x760+0+0 +repage png:- 2>&5 >"$shot" ||
        { display_ended failed || true; exit 1; }
    echo exit >&4  # typed on the monitor's console
    set +e
    wait "$monitor_pid"
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        display_ended "$state/monitor.out"
        echo "the monitor ended with status $status:" >&5
        cat "$state/monitor.out" >&5
        exit "$status"
    fi
    ! memory_ended "$state/monitor.out" || exit 1
    echo "no DISPLAY: ran on a virtual display; screenshot: $shot"
}

# The lock's descriptor is closed for the probe, the memory and the
# monitor, so that nothing they leave running holds it; the servers tied to
# this script keep it until they have gone, a KILL of the script included.
hold_demo_lock "$state" "state folder" || exit 1
run_demo
