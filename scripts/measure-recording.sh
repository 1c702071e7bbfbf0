#!/usr/bin/env bash
# Measures what the README says of recording: the whole demo as the default MP4, and the
# hardest part, 3000 frames of the static screen, in each format. On two cores when taskset is
# there (the figures are for two). Prints one line a recording: wall seconds, speed as a multiple
# of real time, size and bit rate.
#
#   scripts/measure-recording.sh [--quick] [PROGRAM]
#
# PROGRAM defaults to build/src/host/quentaribol; --quick records a few frames of each instead,
# to check that the script itself works.
#
# The recordings go to a scratch folder under $TMPDIR (default /tmp), one at a time, and need
# about 5 GB there: the lossless MKV of the static screen alone is 4.8 GB. The script checks the
# room before it starts (QB_RECORDING_NEEDS_MB, default 5000, or 50 with --quick).
set -euo pipefail

quick=0
if [ "${1:-}" = "--quick" ]; then
  quick=1
  shift
fi
program=${1:-build/src/host/quentaribol}
whole="1-"
static="21000-23999"
if [ $quick -eq 1 ]; then
  whole="1-70"
  static="21000-21069"
fi

pin=()
command -v taskset > /dev/null && pin=(taskset -c 0,1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

needs_mb=${QB_RECORDING_NEEDS_MB:-$((quick ? 50 : 5000))}
free_mb=$(df -Pm "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$free_mb" -lt "$needs_mb" ]; then
  echo "measure-recording.sh: $(dirname "$scratch") has $free_mb MB free; the recordings need" \
    "about $needs_mb MB there: free some, or set TMPDIR to a folder with room" >&2
  exit 1
fi

# measure LABEL FILE RANGE [OPTION]...
measure() {
  local label=$1 file=$scratch/$2 range=$3
  shift 3
  "${pin[@]}" "$program" --headless --record "$file" --range "$range" --stats "$@" \
    2> "$scratch/stats" > /dev/null
  # frames N, emulated E s, wall W s, speed Sx real time
  read -r frames emulated wall < <(sed -n 's/^frames \([0-9]*\), emulated \([0-9.]*\) s, wall \([0-9.]*\) s.*/\1 \2 \3/p' "$scratch/stats")
  local bytes
  bytes=$(stat -c %s "$file")
  awk -v l="$label" -v f="$frames" -v e="$emulated" -v w="$wall" -v b="$bytes" 'BEGIN {
    printf "%-28s %6d frames  %7.1f s  %4.2fx real time  %7.1f MB  %5.1f Mbit/s\n",
      l, f, w, e / w, b / 1e6, b * 8 / e / 1e6 }'
  rm -f "$file"
}

echo "$(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg), ${pin[*]:-no taskset}"
measure "whole demo, mp4" demo.mp4 "$whole"
for ext in mp4 webm mkv gif; do
  measure "static $static, $ext" "static.$ext" "$static"
done
