#!/usr/bin/env bash
# Instruction counts under callgrind, steadier than times on a loaded machine: the numeric
# calculations and their peers per calculation of order 10 (each side over the pool of 64
# systems, after one warm-up call), the same calculations with the software extended type and
# the native one, the conversions and their peers per number on each mix (one pass over the
# 4096 of a mix), the listing of an inverse and its peer per listing, and each form played
# against built directly per build (ten of each, after three warm-up builds).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp)
trap 'rm -f "$out"' EXIT
counts() {  # divisor, the pattern of the counted functions, then the command
  local per=$1 pattern=$2
  shift 2
  if [[ ! -x $1 ]]; then  # one unbuilt benchmark should not hide the others' counts
    echo "  (not built: $1)"
    return
  fi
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
echo "per listing of an order-10 inverse (100 items into ten lists):"
counts 100 ':count_list[A-Za-z]+[(][)]' build/bench/bench/runtime/bench_runtime count
echo "per form built (play_F: playing its definition, direct_F: building it directly):"
counts 10 ':count_(play|direct)_[A-Z0-9]+[(][)]' build/bench/bench/formdef/bench_formdef count |
  awk '{ print; n[$1] = $2; if ($1 ~ /^play_/) forms[++k] = substr($1, 6) } END {
         for (i = 1; i <= k; ++i) if (n["direct_" forms[i]] > 0)
           printf "  %-24s %8.3f play / direct\n", forms[i], n["play_" forms[i]] / n["direct_" forms[i]] }'
