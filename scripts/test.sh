#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite
# (scripts/suite.sh). Ends with CTest's summary line; the exit status is
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec scripts/suite.sh "$PWD/build"
