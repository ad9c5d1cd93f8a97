#!/usr/bin/env bash
# Installs what is needed (scripts/setup.sh), configures a build folder and
# builds the targets given, or all of them, saying each step as it starts;
# the build shows its own progress.
#   scripts/build.sh BUILD_DIR [TARGET...]
# One build at a time on a folder: a second one (scripts/run.sh and
# scripts/test.sh started together) says so in a line and waits for the
# first to end, so that two builds never write the same files, nor two
# set-ups install at once.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/build.sh BUILD_DIR [TARGET...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
. "$root/scripts/lock.sh"
wait_for_lock 7 "$build/build.lock" "waiting for another build of $build to end"
without_locks "$root/scripts/setup.sh"
echo "configuring $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "building ${*:-everything} in $build ..."
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
