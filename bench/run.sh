#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the benchmark figures: in-process load/save per field, and the load of
# a whole process next to xmllint --noout on the same files. Figures only.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/mailquill_bench" --benchmark_counters_tabular=true

# Mean wall time in milliseconds of a command over several runs.
mean_ms() {
  local runs=$1; shift
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}

# Peak memory of a whole process, in KiB.
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

echo
printf '%-8s %12s %16s %20s %8s %14s %14s %14s\n' fields "file KiB" "xmllint us" "mailquill-cli us" ratio \
  "load peak KiB" "Standard peak" "Bootstrap peak"
for n in 100 1000 10000; do
  f="$work/p$n.qvf"
  "$bin/mailquill_bench_generate" "$n" "$f"
  runs=$(( n >= 10000 ? 10 : 30 ))
  x=$(mean_ms "$runs" xmllint --noout "$f")
  m=$(mean_ms "$runs" "$bin/mailquill-cli" check "$f" --data-folder "$work/data")
  lp=$(peak_kib "$bin/mailquill-cli" check "$f" --data-folder "$work/data")
  ep=$(peak_kib "$bin/mailquill-cli" export "$f" --form-type 0 --data-folder "$work/data" -o "$work/p$n.html")
  bp=$(peak_kib "$bin/mailquill-cli" export "$f" --form-type 1 --data-folder "$work/data" -o "$work/p$n.html")
  printf '%-8s %12s %16s %20s %8s %14s %14s %14s\n' "$n" $(( $(stat -c %s "$f") / 1024 )) "$x" "$m" \
    "$(awk -v a="$m" -v b="$x" 'BEGIN { printf "%.2f", a / b }')" "$lp" "$ep" "$bp"
done
