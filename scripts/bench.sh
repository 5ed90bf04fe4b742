#!/usr/bin/env bash
# Builds the bench preset, runs every benchmark and prints their figures as one table:
# figure, peer, and the ratio figure / peer as min, median and max over the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j4
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for b in $(find build/bench/bench -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $b"
  "$b" | tee -a "$log" | grep -v '^TABLE' || { echo "$b failed"; exit 1; }
done
echo
echo "== all figures (ratio = figure / peer; below 1 the program is faster)"
printf '%-34s %-30s %6s %6s %6s  %s\n' figure peer min median max target
grep '^TABLE' "$log" | while IFS=$'\t' read -r _ figure peer min median max target; do
  # A benchmark that keeps only the medians gives nan for min and max.
  awk -v f="$figure" -v p="$peer" -v lo="$min" -v m="$median" -v hi="$max" -v t="$target" 'BEGIN {
    verdict = t + 0 > 0 ? sprintf("<= %.2f %s", t, m + 0 <= t + 0 ? "met" : "NOT MET") : "-"
    printf "%-34s %-30s %6s %6.2f %6s  %s\n", f, p, lo == "nan" ? "-" : sprintf("%.2f", lo), m,
           hi == "nan" ? "-" : sprintf("%.2f", hi), verdict }'
done
