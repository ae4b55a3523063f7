#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: fuzz.sh BUILD_DIR SECONDS. Each starts from its
# folder of line inputs in the tests (the inputs that once crashed or hung the program) and
# keeps what it finds new in BUILD_DIR/corpus. A crash or hang leaves its input in
# BUILD_DIR/artifacts and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
declare -A seeds=([fuzz_terminal]=tests/terminal/data/line-input
                  [fuzz_zmodem]=tests/zmodem/data/line-input)
mkdir -p "$build/artifacts"
for target in fuzz_terminal fuzz_zmodem; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "$target: ${seconds} s"
  if ! LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
       "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=5 -print_final_stats=0 \
       -artifact_prefix="$build/artifacts/$target-" "$corpus" "${seeds[$target]}" \
       >"$build/$target.log" 2>&1; then
    tail -n 40 "$build/$target.log"
    echo "$target failed; the input is in $build/artifacts" >&2
    exit 1
  fi
  grep -E '^Done' "$build/$target.log" || true
done
