#!/usr/bin/env bash
# Shows the built program at work: a sample memory that serves evolving
# statistics for the evaluations "cost" and "area", watched by the monitor.
#   scripts/demo.sh BUILD_DIR [STATE_DIR]     (default STATE_DIR: BUILD_DIR/demo)
# scripts/run.sh builds, then runs this. With a DISPLAY the monitor runs
# there until you close it (type exit at its "Zorvane: " prompt); without
# one it runs on a virtual display for a few seconds and writes a
# screenshot. A PVM daemon of your own is used when it answers; otherwise a
# private one is started, its files in a folder of its own under /tmp.
# Everything started here is stopped by its pid when the script ends, on an
# INT or TERM too; the daemon and the display, tied to this script, go
# within a second or so of its end however it ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$1/bin
state=${2:-$1/demo}
fixtures=$root/tests/fixtures
mkdir -p "$state"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" -eq 0 ] && export PVM_ALLOW_ROOT=1

# Each flag is set before its start, so that a server whose start is cut
# short is stopped too; a stop finds nothing to do when nothing started.
started_pvmd=0 started_xvfb=0
cleanup() {
    set +e
    kill $(jobs -p) 2>/dev/null  # the sample memory and the monitor
    if [ "$started_xvfb" -eq 1 ]; then "$fixtures/xvfb.sh" stop "$state"; fi
    if [ "$started_pvmd" -eq 1 ]; then "$fixtures/pvmd.sh" stop "$state"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

daemon_file="${PVM_TMP:-/tmp}/pvmd.$(id -u)"
if "$bin/pvmd_answers" "$daemon_file"; then
    echo "using the running PVM daemon"
else
    if [ -e "$daemon_file" ]; then
        echo "the PVM daemon named in $daemon_file does not answer: starting a private one"
    fi
    started_pvmd=1
    "$fixtures/pvmd.sh" start "$state" $$
    PVM_TMP=$(cat "$state/pvm_tmp")
    export PVM_TMP
fi

"$bin/memory_peer" --sample "$state/memory.log" >"$state/memory.out" 2>&1 &
for _ in $(seq 100); do grep -q '^tid ' "$state/memory.out" && break; sleep 0.1; done
memory_tid=$(awk '/^tid /{print $2; exit}' "$state/memory.out")
[ -n "$memory_tid" ] || { cat "$state/memory.out" >&2; exit 1; }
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

# The monitor runs in the background, where a signal to this script is
# acted on at once, with this script's standard input as its console.
if [ -n "${DISPLAY:-}" ]; then
    "${monitor[@]}" <&0 &
    wait $!
    exit
fi

started_xvfb=1
"$fixtures/xvfb.sh" start "$state" $$ >/dev/null
DISPLAY=$(cat "$state/display")
export DISPLAY
# The monitor's console stays open while the demo runs. Opened for reading
# and writing, the pipe is open at once, whether or not the monitor lives
# to open it.
rm -f "$state/console"
mkfifo "$state/console"
exec 4<>"$state/console"
"${monitor[@]}" <"$state/console" 4>&- >"$state/monitor.out" 2>&1 &
monitor_pid=$!
sleep 5 &
wait $!
shot=$state/screenshot.png
xwd -root -silent | convert xwd:- -crop 640x760+0+0 +repage "png:$shot"
echo exit >&4  # typed on the monitor's console
wait "$monitor_pid" || true
echo "no DISPLAY: ran on a virtual display; screenshot: $shot"
