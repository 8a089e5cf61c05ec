#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long `make test` takes for a newcomer: clones the repository into a
# temporary folder and runs `make test` there twice, printing the time of each
# phase of the first run (package installs, configure, build, the tests and
# each suite) and the total of both. Figures only; it never fails on a time.
#
#   bench/test_time.sh [--fresh-packages LIST] [--check] [--logs DIR] [REPOSITORY]
#
# The first run is a fresh one: an empty compiler cache and an empty npm cache
# (CCACHE_DIR and npm's cache point at empty folders of the clone's). The
# second, with nothing changed, is the warm figure.
#   --fresh-packages LIST first removes every package that is not named in LIST
#                         (the output of `dpkg-query -W -f='${Package}\n'` on a
#                         fresh machine of the same kind), and apt's downloaded
#                         files, as root, so the installs are timed as they
#                         are there; `make test` brings them back
#   --logs DIR            keeps the stamped output of each run in DIR
#   --check               also times `make check` (the sanitizer build) after
#                         the two runs, with the same caches
set -euo pipefail

fresh_packages=""
check=0
logs=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fresh-packages) fresh_packages=$(realpath "$2"); shift ;;
    --check) check=1 ;;
    --logs) logs=$(mkdir -p "$2" && realpath "$2"); shift ;;
    -*) echo "usage: bench/test_time.sh [--fresh-packages LIST] [--check] [--logs DIR] [REPOSITORY]" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
repo=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/mailquill-test-time.XXXXXX")
# The logs of the runs are kept where --logs says.
trap '[ -z "$logs" ] || cp "$work"/*.log "$logs"/ 2>/dev/null; rm -rf "$work"' EXIT
git clone -q "$repo" "$work/clone"
export CCACHE_DIR="$work/ccache" npm_config_cache="$work/npm-cache"
mkdir -p "$CCACHE_DIR" "$npm_config_cache"

if [ -n "$fresh_packages" ]; then
  # Back to the packages of a fresh machine: everything else goes, and apt's
  # downloaded files with it, so `make test` installs and downloads what it needs.
  extra=$(comm -23 <(dpkg-query -W -f='${Package}\n' | sort -u) <(sort -u "$fresh_packages"))
  echo "Removing $(echo "$extra" | wc -w) packages that a fresh machine lacks"
  # shellcheck disable=SC2086 # a list of package names
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $extra >/dev/null
  apt-get clean
fi

# Runs a command in the clone, each output line stamped with the seconds since its start.
stamped() {
  local log=$1
  shift
  local start
  start=$(date +%s.%N)
  (cd "$work/clone" && "$@" 2>&1) | while IFS= read -r line; do
    printf '%.1f %s\n' "$(echo "$(date +%s.%N) - $start" | bc)" "$line"
  done > "$log"
  # The status of the command, not of the loop.
  return "${PIPESTATUS[0]}"
}

# The first stamp of a line matching PATTERN in LOG (empty when none).
at() { grep -m1 -E "^[0-9.]+ $2" "$1" | cut -d' ' -f1; }
last() { grep -E "^[0-9.]+ $2" "$1" | tail -n1 | cut -d' ' -f1; }
span() { [ -n "$1" ] && [ -n "$2" ] && printf '%6.0f s' "$(echo "$2 - $1" | bc)" || printf '%8s' '?'; }

status=0
stamped "$work/fresh.log" make test || status=$?
log="$work/fresh.log"
end=$(tail -n1 "$log" | cut -d' ' -f1)
configure=$(at "$log" '-- The CXX compiler identification')
configured=$(at "$log" '-- Build files have been written')
built=$(last "$log" '\[[0-9]+/[0-9]+\]')
tests=$(at "$log" 'Test project ')
echo
echo "make test in a fresh clone ($(nproc) cores), exit status $status:"
echo "  package installs  $(span 0 "${configure:-$tests}")"
echo "  configure         $(span "$configure" "$configured")"
echo "  build             $(span "$configured" "$built")"
echo "  tests             $(span "$tests" "$end")"
echo "  total             $(span 0 "$end")"
echo "  the suites (seconds of test time, run side by side):"
sed -n '/Label Time Summary:/,/^[0-9.]* *$/p' "$log" | grep -E 'sec\*proc' | sed -E 's/^[0-9.]+ /    /'
echo "  the longest tests:"
grep -E 'Test +#[0-9]+: ' "$log" | sed -E 's/^[0-9.]+ +[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
  sort -rn | head -n 8 | awk '{printf "    %-40s %6.1f s\n", $2, $1}'

status=0
stamped "$work/warm.log" make test || status=$?
echo
echo "make test again, nothing changed, exit status $status: $(span 0 "$(tail -n1 "$work/warm.log" | cut -d' ' -f1)")"

if [ "$check" = 1 ]; then
  status=0
  stamped "$work/check.log" make check || status=$?
  echo "make check after it, exit status $status: $(span 0 "$(tail -n1 "$work/check.log" | cut -d' ' -f1)")"
fi
