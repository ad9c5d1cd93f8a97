# Sourced by the scripts that must not run twice on one folder at a time.
# A lock is flock(1)'s on a file, held through a descriptor of a fixed
# number that every process started here inherits, unless it is started
# without_locks: it is held until the script and all that inherit it have
# ended, however they ended. A script that execs another one on the same
# folder hands it the lock: the other finds the descriptor already open on
# the file and takes it again (the same open file, which a new open() would
# not be).

# open_lock FD FILE: opens FILE (and its folder) on descriptor FD, unless
# FD is open on it already.
open_lock() {
    mkdir -p "${2%/*}"
    [ /dev/fd/"$1" -ef "$2" ] || eval "exec $1>>\"\$2\""
}

# hold_lock FD FILE MESSAGE: takes the lock on FILE through descriptor FD,
# or writes MESSAGE and fails at once when another run holds it.
hold_lock() {
    open_lock "$1" "$2"
    flock -n "$1" && return 0
    echo "$3" >&2
    return 1
}

# wait_for_lock FD FILE MESSAGE: takes the lock on FILE through descriptor
# FD, first writing MESSAGE and waiting when another run holds it.
wait_for_lock() {
    open_lock "$1" "$2"
    flock -n "$1" && return 0
    echo "$3"
    flock "$1"
}

# One demo at a time on a state folder, one suite at a time on a build
# folder, and one build (descriptor 7, scripts/build.sh).
# hold_demo_lock STATE WHAT: WHAT names the argument of the caller's that
# gives another state: "state folder" (scripts/demo.sh), "build folder"
# (scripts/run.sh, whose state is BUILD_DIR/demo).
hold_demo_lock() {
    hold_lock 9 "$1/lock" "another demo runs on $1: wait for it to end, or give another $2"
}
hold_suite_lock() {
    hold_lock 8 "$1/suite.lock" "another suite runs on $1: wait for it to end, or give another build folder"
}

# without_locks COMMAND...: runs COMMAND with the locks' descriptors closed,
# for a command that may leave a process running (a package's set-up may
# start a service), which would hold them for ever.
without_locks() { "$@" 7>&- 8>&- 9>&-; }
