#!/usr/bin/env bash
# Runs every fuzz target for a short while from its seeds: `fuzz/smoke.sh BUILD_DIR SECONDS`.
# Each target starts from a fresh corpus with a fixed seed, so a run can be repeated. A finding
# stops the run; its input is left in BUILD_DIR/findings/ with what to do next.
set -euo pipefail
build=$1
seconds=${2:-30}
targets=(picture palette screen font sprite draw import)

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  log="$build/findings/$t.log"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  if ! "$build/fuzz/fuzz_$t" -seed=1 -max_total_time="$seconds" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
      "$corpus" "$build/fuzz/seeds/$t" > "$log" 2>&1; then
    tail -n 40 "$log"
    cat <<MSG
fuzz_$t found a failing input (in $build/findings/). Minimise it with
  $build/fuzz/fuzz_$t -minimize_crash=1 -runs=100000 FILE
and keep the result as tests/regress/$t/NAME: the ordinary tests replay every file there.
MSG
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$t: ${seconds} s, $runs runs, no finding"
done
