# Sourced by the scripts that run the real monitor outside the tests: a
# private PVM daemon and virtual display in $state, the sample memory, and
# the stopping of all of it by process id. The sourcing script sets root,
# build and state; background processes it starts go into pids. The daemon
# and the display are tied to the sourcing script: they go within a second
# or so of its end, however it ends.
fixtures="$root/tests/fixtures"
pids=()

# Ends the script unless every program named is built.
require_built() {
    for binary in "$@"; do
        if [ ! -x "$build/bin/$binary" ]; then
            echo "no $build/bin/$binary: build first (cmake -S $root -B $build && cmake --build $build)" >&2
            exit 2
        fi
    done
}

# Starts the daemon and the display and sets the environment that reaches them.
start_session() {
    mkdir -p "$state"
    "$fixtures/pvmd.sh" start "$state" $$ >/dev/null || exit 1
    "$fixtures/xvfb.sh" start "$state" $$ >/dev/null || exit 1
    PVM_TMP=$(cat "$state/pvm_tmp")
    export PVM_ROOT=/usr/lib/pvm3 PVM_ALLOW_ROOT=1 PVM_TMP
    DISPLAY=$(cat "$state/display")
    export DISPLAY
}

# Stops the processes in pids (timeout passes TERM on to what it runs),
# the daemon and the display, then waits for those processes to end.
stop_session() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    "$fixtures/pvmd.sh" stop "$state"
    "$fixtures/xvfb.sh" stop "$state"
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}

# Starts the sample memory, its log in $1, and sets memory_tid from the task
# id it prints first. It stays in the script's process group
# (--foreground), which a time limit's kill reaches.
start_sample_memory() {
    timeout --foreground -k 5 1800 "$build/bin/memory_peer" --sample "$1" >"$state/memory.out" 2>"$state/memory.err" &
    pids+=($!)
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
