#!/usr/bin/env bash
# Installs what is needed, builds the program and shows it at work
# (scripts/demo.sh): a sample memory that serves evolving statistics for
# the evaluations "cost" and "area", watched by the monitor. With a DISPLAY
# the monitor runs there until you close it (type exit at its "Zorvane: "
# prompt); without one it runs on a virtual display for a few seconds and
# writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zorvane memory_peer pvmd_answers >/dev/null
exec scripts/demo.sh "$PWD/build"
