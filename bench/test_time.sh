#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long `make test` takes for a newcomer: clones the repository into a
# temporary folder and runs `make test` there twice, printing the time of each
# phase of the first run (package installs, configure, build, the tests and
# each suite) and the total of both. Figures only; it never fails on a time.
#
#   bench/test_time.sh [--reinstall-packages] [--check] [REPOSITORY]
#
# The first run is a fresh one: an empty compiler cache and an empty npm cache
# (CCACHE_DIR and npm's cache point at empty folders of the clone's). The
# second, with nothing changed, is the warm figure.
#   --reinstall-packages  removes the packages that only the tests need first,
#                         and apt's downloaded files (as root; they come back
#                         through `make test`), so the installs are timed as on
#                         a fresh machine
#   --check               also times `make check` (the sanitizer build) after
#                         the two runs, with the same caches
set -euo pipefail

reinstall=0
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --reinstall-packages) reinstall=1 ;;
    --check) check=1 ;;
    -*) echo "usage: bench/test_time.sh [--reinstall-packages] [--check] [REPOSITORY]" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
repo=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/mailquill-test-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q "$repo" "$work/clone"
export CCACHE_DIR="$work/ccache" npm_config_cache="$work/npm-cache"
mkdir -p "$CCACHE_DIR" "$npm_config_cache"

if [ "$reinstall" = 1 ]; then
  # The packages install-deps.sh adds for the tests, less those the designer needs.
  remove=$(comm -23 <(bash "$repo/scripts/install-deps.sh" --tests --list | sort) \
                    <(bash "$repo/scripts/install-deps.sh" --list | sort) | while read -r p; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then echo "$p"; fi
  done)
  echo "Removing the test packages: $(echo $remove)"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $remove >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get autoremove -y -qq --purge >/dev/null
  apt-get clean  # downloaded again, as on a new machine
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
