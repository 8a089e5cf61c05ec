#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the designer next to a bare Qt Widgets window, both offscreen and
# timed in the same loop, then the refresh of the field list. Figures only.
#   bench/startup_bench.sh [BUILD_DIR]     (RUNS=n for more or fewer starts)
set -euo pipefail
build=${1:-build}
bin="$build/bin"
runs=${RUNS:-15}
. "$(dirname "$0")/lib.sh"
offscreen
# A data folder whose first-start language choice is already made, so nothing waits for a click.
mkdir -p "$work/data"
printf '[Language]\nlang=Deutsch\nfirst=0\n' > "$work/data/ProgramSettings.ini"

designer=("$bin/mailquill" --data-folder "$work/data" --quit-after-first-document)
bare=("$bin/mailquill_bare_window")

# Warm the file cache for both.
"${designer[@]}" >/dev/null 2>&1
"${bare[@]}" >/dev/null 2>&1

d_times=(); b_times=()
for _ in $(seq "$runs"); do
  d_times+=("$(run_us "${designer[@]}")")
  b_times+=("$(run_us "${bare[@]}")")
done

stats() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1; s += $1 } END { printf "%10.1f %10.1f %10.1f", a[1] / 1000, a[int((NR + 1) / 2)] / 1000, s / NR / 1000 }'; }

echo "Start-up to the first document shown, offscreen, $runs runs each (ms)"
printf '%-28s %10s %10s %10s\n' program min median mean
printf '%-28s %s\n' "mailquill" "$(stats "${d_times[@]}")"
printf '%-28s %s\n' "bare Qt Widgets window" "$(stats "${b_times[@]}")"
echo
"$bin/mailquill_ui_bench" 2> >(grep -v propagateSizeHints >&2)
