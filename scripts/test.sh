#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets with clang and runs each for
# UMBO_FUZZ_SECONDS seconds (20 unless set; 0 leaves them out), then builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${UMBO_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
  fuzz=build/fuzz
  cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DUMBO_SANITIZE=ON -DUMBO_TESTS=OFF -DUMBO_FUZZ=ON >/dev/null
  cmake --build "$fuzz" -j "$(nproc)" --target fuzz_terminal fuzz_zmodem
  scripts/fuzz.sh "$fuzz" "$seconds"
fi
build=build/asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DUMBO_SANITIZE=ON -DUMBO_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
