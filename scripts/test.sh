#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build/asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DUMBO_SANITIZE=ON -DUMBO_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
