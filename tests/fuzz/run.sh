#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 in BUILD_DIR (default build-fuzz beside
# the sources) and runs each of them for SECONDS (default 30).
#   tests/fuzz/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-fuzz}
seconds=${2:-30}
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DFUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure
