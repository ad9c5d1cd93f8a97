# Sourced by scripts/run.sh and scripts/test.sh, which build, then exec the
# script that runs what they built.
. "$root/tests/fixtures/stop.sh"

# build_first BUILD_DIR [TARGET...]: runs scripts/build.sh without the
# locks' descriptors (scripts/lock.sh), so that nothing it leaves running
# holds them. An INT, TERM or HUP meanwhile stops the build with all it
# started, cmake and the compilers included (each carries the script's
# mark, tests/fixtures/stop.sh), before the script ends with 130, 143 or
# 129. Once the build has ended, the traps and the mark go: the script
# exec'd next has its own.
build_first() {
    mark_children
    on_exit stop_build
    without_locks "$root/scripts/build.sh" "$@" &
    job_started
    wait "$!"
    trap - EXIT INT TERM HUP
    unset "$mark"
}
stop_build() {
    stop_jobs 3
    stop_marked 3
}
