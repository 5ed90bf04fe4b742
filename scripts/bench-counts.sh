#!/usr/bin/env bash
# Instruction counts under callgrind, steadier than times on a loaded machine: the numeric
# calculations and their peers per calculation of order 10 (each side over the pool of 64
# systems, after one warm-up call), the same calculations with the software extended type and
# the native one, and the conversions and their peers per number on each mix
# (one pass over the 4096 of a mix).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp)
trap 'rm -f "$out"' EXIT
counts() {  # divisor, the pattern of the counted functions, then the command
  local per=$1 pattern=$2
  shift 2
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null |
    awk -v per="$per" -v pattern="$pattern" '$0 ~ pattern { n = $1; gsub(",", "", n); name = $0;
                         sub(/.*:(count_)?/, "", name); sub(/\(.*/, "", name);
                         printf "  %-24s %8.0f instructions\n", name, n / per }'
}
echo "per calculation of order 10:"
counts 64 ':count_[A-Za-z]+[(][)]' build/bench/bench/numeric/bench_numeric count
echo "per calculation of order 10, the software extended type and the native one:"
counts 64 ':count_[A-Za-z]+[(][)]' build/bench/bench/softext/bench_softext count
for mix in 0 1 2; do
  echo "per number, mix $mix (0 short entries, 1 long decimals, 2 random doubles):"
  counts 4096 ':run[A-Z][A-Za-z]+[(]int[)]' build/bench/bench/textconv/bench_textconv count "$mix"
done
