# SPDX-License-Identifier: GPL-3.0-or-later
# What the benchmark scripts share: a throw-away folder ($work, gone at the end), the
# designer offscreen with a runtime folder of its own, and the timing helpers.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The designer's windows offscreen, its runtime folder in $work.
offscreen() {
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$work/runtime"
}

# Wall time of one run in microseconds.
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
