#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
# Ends with CTest's summary line; the exit status is non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
set +e
ctest --test-dir build --output-on-failure -j "$(nproc)" 2>&1 | tee build/ctest.log
status=${PIPESTATUS[0]}
set -e
grep -E '^[0-9]+% tests passed' build/ctest.log | tail -n 1
exit "$status"
