#!/usr/bin/env bash
# Installs what is needed, builds the program and shows it at work: a sample
# memory that serves evolving statistics for the evaluations "cost" and
# "area", watched by the monitor. With a DISPLAY the monitor runs there until
# you close it (type exit at its "Zorvane: " prompt); without one it runs
# on a virtual display for a few seconds and writes a screenshot.
# A PVM daemon of your own is used when it runs; otherwise a private one is
# started, its files in a folder of its own under /tmp. Everything started
# here is stopped by its pid.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zorvane memory_peer >/dev/null

demo=$root/build/demo
mkdir -p "$demo"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" -eq 0 ] && export PVM_ALLOW_ROOT=1

started_pvmd=0 started_xvfb=0 memory_pid="" monitor_pid=""
cleanup() {
    [ -n "$monitor_pid" ] && kill "$monitor_pid" 2>/dev/null
    [ -n "$memory_pid" ] && kill "$memory_pid" 2>/dev/null
    [ "$started_xvfb" -eq 1 ] && tests/fixtures/xvfb.sh stop "$demo"
    [ "$started_pvmd" -eq 1 ] && tests/fixtures/pvmd.sh stop "$demo"
    return 0
}
trap cleanup EXIT

daemon_file="${PVM_TMP:-/tmp}/pvmd.$(id -u)"
if [ -S "$(cat "$daemon_file" 2>/dev/null)" ]; then
    echo "using the running PVM daemon"
else
    tests/fixtures/pvmd.sh start "$demo"
    started_pvmd=1
    PVM_TMP=$(cat "$demo/pvm_tmp")
    export PVM_TMP
fi

build/bin/memory_peer --sample "$demo/memory.log" >"$demo/memory.out" 2>&1 &
memory_pid=$!
for _ in $(seq 100); do grep -q '^tid ' "$demo/memory.out" && break; sleep 0.1; done
memory_tid=$(awk '/^tid /{print $2; exit}' "$demo/memory.out")
[ -n "$memory_tid" ] || { cat "$demo/memory.out" >&2; exit 1; }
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
monitor=(build/bin/zorvane "$memory_tid" -evals "cost area" -cmd "$cmd")

if [ -n "${DISPLAY:-}" ]; then
    "${monitor[@]}"
    exit
fi

tests/fixtures/xvfb.sh start "$demo" >/dev/null
started_xvfb=1
DISPLAY=$(cat "$demo/display")
export DISPLAY
rm -f "$demo/console"
mkfifo "$demo/console"
"${monitor[@]}" <"$demo/console" >"$demo/monitor.out" 2>&1 &
monitor_pid=$!
exec 4>"$demo/console"  # the monitor's console stays open while the demo runs
sleep 5
shot=$demo/screenshot.png
xwd -root -silent | convert xwd:- -crop 640x760+0+0 +repage "png:$shot"
echo exit >&4  # typed on the monitor's console
wait "$monitor_pid" || true
monitor_pid=""
echo "no DISPLAY: ran on a virtual display; screenshot: $shot"
