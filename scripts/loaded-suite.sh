#!/usr/bin/env bash
# Runs the whole test suite, shuffled and repeated, on a machine made busy on purpose: the check
# that no test depends on how fast the machine is.
#
#   scripts/loaded-suite.sh pinned [BUILD]   # suite and 30 busy processes share processors 0 and 1
#   scripts/loaded-suite.sh busy [BUILD]     # one busy process per processor, suite anywhere
#
# BUILD defaults to build (configured with tests, as `make test` leaves it). CPUS=2,3 pins to
# other processors (two pinned runs side by side, each of its own build). The busy processes end
# with the script. ctest's own summary is the result; the script's status is ctest's.
set -euo pipefail

mode=${1:-}
build=${2:-build}
case "$mode" in
  pinned)
    command -v taskset > /dev/null || { echo "loaded-suite.sh: taskset is not installed" >&2; exit 1; }
    pin=(taskset -c "${CPUS:-0,1}")
    busy=30
    ;;
  busy)
    pin=()
    busy=$(nproc)
    ;;
  *)
    echo "usage: loaded-suite.sh pinned|busy [BUILD]" >&2
    exit 2
    ;;
esac

loops=()
trap 'kill "${loops[@]}" 2> /dev/null || true' EXIT
for _ in $(seq "$busy"); do
  "${pin[@]}" bash -c 'while :; do :; done' &
  loops+=($!)
done

echo "$(nproc) processors, $busy busy processes, ${pin[*]:-not pinned}, load $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
status=0
GTEST_SHUFFLE=1 GTEST_REPEAT=2 "${pin[@]}" ctest --test-dir "$build" -j "$(nproc)" \
  --output-on-failure || status=$?
echo "$(($(date +%s) - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
