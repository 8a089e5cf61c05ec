#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opening large projects in the designer next to `mailquill-cli check` of the same
# file: generated projects of about 1, 10 and 50 MB, their weight in fields or in
# texts. Prints, per project, the open's time over check's (medians of RUNS rounds,
# default 3), and the window's memory over the file's size: after the open, and after
# every tab was shown once (the HTML code tab holds the whole page in Qt's text view).
# Figures only.
#   bench/open_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bin="$build/bin"
runs=${RUNS:-3}
. "$(dirname "$0")/lib.sh"
offscreen
mkdir -p "$work/data"

printf '%-12s %9s %9s %9s %9s %12s %12s\n' project "file MB" "check ms" "open ms" "open/chk" "mem/file" "+tabs/file"
for mb in 1 10 50; do
  for shape in fields texts; do
    f="$work/$shape$mb.qvf"
    if [ "$shape" = fields ]; then
      "$bin/mailquill_bench_generate" $(( mb * 1700 )) "$f"  # about 600 bytes a field
    else
      "$bin/mailquill_bench_generate" --texts $(( mb * 1000000 )) "$f"
    fi
    bytes=$(stat -c %s "$f")
    "$bin/mailquill-cli" check "$f" --data-folder "$work/data" >/dev/null  # warms the file cache
    checks=(); opens=()
    for _ in $(seq "$runs"); do
      checks+=("$(run_us "$bin/mailquill-cli" check "$f" --data-folder "$work/data")")
      read -r _ open _ peak base openpeak < <("$bin/mailquill_open_bench" "$f" 2>/dev/null)
      opens+=("$(awk -v ms="$open" 'BEGIN { printf "%d", ms * 1000 }')")
    done
    read -r _ _ _ tabpeak tabbase _ < <("$bin/mailquill_open_bench" "$f" tabs 2>/dev/null)
    c=$(median "${checks[@]}"); o=$(median "${opens[@]}")
    kib=$(( bytes / 1024 ))
    printf '%-12s %9s %9s %9s %9s %12s %12s\n' "$shape $mb" "$(ratio "$bytes" 1048576)" "$(ratio "$c" 1000)" \
      "$(ratio "$o" 1000)" "$(ratio "$o" "$c")" "$(ratio $(( openpeak - base )) "$kib")" \
      "$(ratio $(( tabpeak - tabbase )) "$kib")"
  done
done
