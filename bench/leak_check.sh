#!/usr/bin/env bash
# Polls the sample memory with the real monitor under valgrind and checks
# that no memory is definitely lost.
#   bench/leak_check.sh [POLLS]        (default 1000 polls)
# Starts a private PVM daemon and a virtual display (Xvfb) in
# BUILD_DIR/leak-state, the sample memory, and the monitor at agent_pause 0
# under valgrind --leak-check=full; after POLLS history requests it types
# "exit" on the monitor's console. The monitor ends through Tcl_Exit, which
# runs no destructors, so blocks still reachable then are expected; the
# check fails when any block is definitely lost (bench/leak.supp names the
# libraries' own losses that are ignored) or the monitor does not exit 0.
# Every graph point costs each later poll time (a poll rewrites every
# element's whole -data), and valgrind multiplies it: every 100 polls the
# console empties the graphs, so the run takes minutes, not hours, while
# every poll still runs its whole request, display and clean-up.
set -u
polls=${1:-1000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
state="$build/leak-state"
. "$root/bench/monitor_session.sh"
require_built zorvane memory_peer
mkdir -p "$state"
rm -f "$state/memory.log" "$state/valgrind.log" "$state/console"

cleanup() {
    exec 3>&- 2>/dev/null
    stop_session
    rm -f "$state/console"
}
on_exit cleanup  # a time limit's signal still stops what was started

start_session
start_sample_memory "$state/memory.log"
tid=$memory_tid

# The monitor's console reads a pipe that stays open until "exit" is typed.
# Opened for reading and writing, it is open at once, whether or not the
# monitor lives to open it.
mkfifo "$state/console"
exec 3<>"$state/console"
timeout -k 5 1800 valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --suppressions="$root/bench/leak.supp" --log-file="$state/valgrind.log" \
    "$build/bin/zorvane" "$tid" -evals "quality overlap" -cmd "set agent_pause 0" \
    <"$state/console" 3>&- >"$state/zorvane.out" 2>"$state/zorvane.err" &
monitor=$!
job_started
monitor_job=$job
tie "$job"

served() { local n; n=$(grep -c '^31 ' "$state/memory.log" 2>/dev/null); echo "${n:-0}"; }
empty_graphs='foreach g [winfo children .] {if {[string match .graph* $g]} {foreach e [$g.g element names] {$g.g element configure $e -data {}}}}'
start=$SECONDS
emptied=0
while [ "$(served)" -lt "$polls" ]; do
    if [ $(( $(served) / 100 )) -gt "$emptied" ]; then
        echo "$empty_graphs" >&3
        emptied=$(( $(served) / 100 ))
    fi
    if ! job_runs "$monitor_job"; then
        echo "the monitor ended after $(served) polls:" >&2
        cat "$state/zorvane.err" >&2
        exit 1
    fi
    sleep 0.5
done
echo "exit" >&3
exec 3>&-
wait "$monitor"
status=$?
echo "$(served) polls in $((SECONDS - start)) s under valgrind; the monitor exited with $status"
sed -n '/LEAK SUMMARY/,/suppressed/p; /All heap blocks were freed/p' "$state/valgrind.log" | sed 's/^==[0-9]*== //'
lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$state/valgrind.log" | tr -d ,)
if [ "$status" != 0 ] || [ "${lost:-0}" != 0 ]; then
    echo "FAILED: see $state/valgrind.log" >&2
    exit 1
fi
echo "no memory definitely lost"
