#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the benchmark figures: in-process load/save and export per field; the
# load of a whole process next to xmllint --noout on the same files; and the
# whole-process export of both designs next to `check` of the same file (the
# generated projects' own design is Standard); and publishing a project to a
# throwaway SFTP server (bench/publish/bench.mjs). Figures only.
#   bench/run.sh [BUILD_DIR] [export]    (`export`: the export figures alone;
#                                         RUNS=n rounds of the whole-process export, default 9)
set -euo pipefail
build=${1:-build}
only=${2:-}
bin="$build/bin"
runs=${RUNS:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time of one run in microseconds.
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

# Mean wall time in microseconds of a command over several runs.
mean_us() {
  local runs=$1; shift
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Microseconds per field that an export takes beyond the check: (export - check) / fields.
beyond() { awk -v e="$1" -v c="$2" -v n="$3" 'BEGIN { printf "%.2f", (e - c) / n }'; }

# Peak memory of a whole process, in KiB.
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

cli() { "$bin/mailquill-cli" "$@" --data-folder "$work/data"; }

if [ "$only" != export ]; then
  "$bin/mailquill_bench" --benchmark_counters_tabular=true

  echo
  printf '%-8s %12s %16s %20s %8s %14s %14s %14s\n' fields "file KiB" "xmllint us" "mailquill-cli us" ratio \
    "load peak KiB" "Standard peak" "Bootstrap peak"
  for n in 100 1000 10000; do
    f="$work/p$n.qvf"
    "$bin/mailquill_bench_generate" "$n" "$f"
    loops=$(( n >= 10000 ? 10 : 30 ))
    x=$(mean_us "$loops" xmllint --noout "$f")
    m=$(mean_us "$loops" cli check "$f")
    lp=$(peak_kib cli check "$f")
    ep=$(peak_kib cli export "$f" --form-type 0 -o "$work/p$n.html")
    bp=$(peak_kib cli export "$f" --form-type 1 -o "$work/p$n.html")
    printf '%-8s %12s %16s %20s %8s %14s %14s %14s\n' "$n" $(( $(stat -c %s "$f") / 1024 )) "$x" "$m" \
      "$(ratio "$m" "$x")" "$lp" "$ep" "$bp"
  done
else
  "$bin/mailquill_bench" --benchmark_filter=BothDesigns --benchmark_counters_tabular=true
fi

# The three commands in turns, so that a machine whose speed drifts (other
# work on the same cores) cannot tilt one against another; medians of the rounds.
echo
echo "Whole process, medians of $runs rounds (ms); beyond check: (export - check) / fields"
printf '%-8s %9s %9s %9s %10s %10s %10s %12s %12s\n' fields check Standard Bootstrap "Std/check" "Bs/check" "Bs/Std" \
  "Std us/fld" "Bs us/fld"
for n in 100 1000 10000 20000; do
  f="$work/e$n.qvf"
  "$bin/mailquill_bench_generate" "$n" "$f"
  cli export "$f" --form-type 1 -o "$work/e.html"  # warms the file cache and the data folder
  c=(); s=(); b=()
  for _ in $(seq "$runs"); do
    c+=("$(run_us cli check "$f")")
    s+=("$(run_us cli export "$f" --form-type 0 -o "$work/e.html")")
    b+=("$(run_us cli export "$f" --form-type 1 -o "$work/e.html")")
  done
  mc=$(median "${c[@]}"); ms=$(median "${s[@]}"); mb=$(median "${b[@]}")
  printf '%-8s %9.1f %9.1f %9.1f %10s %10s %10s %12s %12s\n' "$n" "$(ratio "$mc" 1000)" "$(ratio "$ms" 1000)" \
    "$(ratio "$mb" 1000)" "$(ratio "$ms" "$mc")" "$(ratio "$mb" "$mc")" "$(ratio "$mb" "$ms")" \
    "$(beyond "$ms" "$mc" "$n")" "$(beyond "$mb" "$mc" "$n")"
done

# Publishing a 10,000-field project and its form mailer to a throwaway SFTP
# server on loopback, first and again with nothing changed (root only: the
# server logs in a user of the system made for the run).
if [ "$only" != export ]; then
  echo
  if command -v node >/dev/null 2>&1; then
    MQ_CLI="$bin/mailquill-cli" MQ_APP_FOLDER="$bin" MQ_GENERATE="$bin/mailquill_bench_generate" \
      node "$(dirname "$0")/publish/bench.mjs" 10000 3 || echo "publish benchmark: could not run"
  else
    echo "publish benchmark skipped: node is not installed"
  fi
fi
