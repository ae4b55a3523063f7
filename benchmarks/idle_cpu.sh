#!/usr/bin/env bash
# Measures the CPU time the serial components use while they wait (a dial that is never
# answered, on the real clock) and fails when it is 1 % of one core or more.
#   benchmarks/idle_cpu.sh [seconds]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DUMBO_BENCHMARKS=ON -DUMBO_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target idle_wait >/dev/null
report=$("$build/benchmarks/idle_wait" "${1:-30}")
echo "$report"
percent=$(sed -n 's/.*, \([0-9.]*\) % of one core/\1/p' <<<"$report")
awk -v p="$percent" 'BEGIN { exit !(p < 1) }' || { echo "too busy while waiting" >&2; exit 1; }
