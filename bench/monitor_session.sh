# Sourced by the scripts that run the real monitor outside the tests: a
# private PVM daemon and virtual display in $state, the sample memory, and
# the stopping of all of it. The sourcing script sets root, build and
# state; background processes it starts, each in a process group of its own
# (timeout), go into jobs_started (job_started), and tie ties each to the
# script. The daemon, the
# display and those processes go within a second or so of the script's
# end, however it ends (tests/fixtures/stop.sh).
fixtures="$root/tests/fixtures"
. "$fixtures/stop.sh"

# Ends the script unless every program named is built.
require_built() {
    local binary
    for binary in "$@"; do
        if [ ! -x "$build/bin/$binary" ]; then
            echo "no $build/bin/$binary: build first (cmake -S \"$root\" -B \"$build\" && cmake --build \"$build\")" >&2
            exit 2
        fi
    done
}

# Starts the daemon and the display and sets the environment that reaches them.
start_session() {
    mkdir -p "$state"
    "$fixtures/pvmd.sh" start "$state" $$ >/dev/null || exit 1
    "$fixtures/xvfb.sh" start "$state" $$ >/dev/null || exit 1
    read -r PVM_TMP <"$state/pvm_tmp"
    export PVM_ROOT=/usr/lib/pvm3 PVM_ALLOW_ROOT=1 PVM_TMP
    read -r DISPLAY <"$state/display"
    export DISPLAY
}

# Stops the processes started with their groups, then the daemon and the
# display.
stop_session() {
    stop_jobs 3
    "$fixtures/pvmd.sh" stop "$state"
    "$fixtures/xvfb.sh" stop "$state"
    untie
}

# Starts the sample memory, its log in $1, and sets memory_tid from the task
# id it prints first.
start_sample_memory() {
    timeout -k 5 1800 "$build/bin/memory_peer" --sample "$1" >"$state/memory.out" 2>"$state/memory.err" &
    job_started
    tie "$job"
    memory_tid=
    for _ in $(seq 100); do
        memory_tid=$(sed -n 's/^tid \([0-9]*\)$/\1/p' "$state/memory.out")
        [ -n "$memory_tid" ] && return 0
        sleep 0.1
    done
    echo "the sample memory did not start:" >&2
    cat "$state/memory.err" >&2
    exit 1
}
