#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets of a build folder configured with -DMQ_FUZZ=ON
# (`make fuzz` and `make test` call it).
#
#   fuzz/run.sh [-t SECONDS] [-c CORPUS] [-o FINDINGS] [-r REGRESSIONS] BUILD_DIR [TARGET...]
#
#   -t SECONDS  time per target (default 180)
#   -c CORPUS   CORPUS/TARGET/ is read at the start and receives every new input,
#               so the next run resumes there (default ~/.cache/mailquill-fuzz/corpus);
#               -c "" starts from the seed files alone and keeps nothing
#   -o FINDINGS where the input of a crash, sanitizer report, hang, out-of-memory
#               or broken invariant is kept, with the target's log
#               (default ~/.cache/mailquill-fuzz/findings)
#   -r REGRESSIONS  a finding's input is also copied into REGRESSIONS/TARGET/
#               (`make fuzz` names fuzz/regressions: commit it with the fix, and
#               the tests replay it from then on)
#
# TARGET is a name of fuzz/CMakeLists.txt (text, lang_ini, ...); default all.
# A target starts from its seed files (listed in fuzz/seeds/TARGET.txt) and the
# inputs in fuzz/regressions/TARGET/. Exit status 1 when any target found something.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=180
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mailquill-fuzz"
corpus="$cache/corpus"
findings="$cache/findings"
regressions=""
while getopts "t:c:o:r:" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    c) corpus="$OPTARG" ;;
    o) findings="$OPTARG" ;;
    r) regressions="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: fuzz/run.sh [-t SECONDS] [-c CORPUS] [-o FINDINGS] [-r REGRESSIONS] BUILD_DIR [TARGET...]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text lang_ini form_mailers field_templates project export publish)

# Everything a run writes besides the corpus and the findings lives here and
# goes at the end, whatever happens: the targets' own folders included, which
# a target killed by a finding cannot remove itself. In memory where possible,
# because the store and project targets save a file (with fsync) every run.
scratch_base="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch="$(mktemp -d "$scratch_base/mailquill-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$findings"
findings="$(cd "$findings" && pwd)"

# Only the options the targets need; -fno-sanitize-recover=all already makes
# every report fatal.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=()
summary=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  [ -x "$binary" ] || { echo "fuzz/run.sh: $binary is missing; build the target fuzz_targets first" >&2; exit 2; }
  case "$target" in
    text) max_len=4096; dict=text.dict ;;
    lang_ini) max_len=8192; dict=lang_ini.dict ;;
    form_mailers | field_templates) max_len=8192; dict=project.dict ;;
    project | export) max_len=16384; dict=project.dict ;;
    *) max_len=4096; dict="" ;;
  esac

  seeds="$scratch/seeds-$target"
  mkdir -p "$seeds" "$scratch/tmp-$target"
  while read -r pattern; do
    case "$pattern" in "" | "#"*) continue ;; esac
    # Named by their path: fixtures of different folders share names.
    for file in $repo/$pattern; do
      if [ -f "$file" ]; then cp "$file" "$seeds/$(echo "${file#"$repo"/}" | tr / _)"; fi
    done
  done < "$repo/fuzz/seeds/$target.txt"
  for file in "$repo/fuzz/regressions/$target"/*; do
    if [ -f "$file" ]; then cp "$file" "$seeds/regression_$(basename "$file")"; fi
  done
  if [ -n "$corpus" ]; then
    kept="$corpus/$target"
  else
    kept="$scratch/corpus-$target"
  fi
  mkdir -p "$kept"

  log="$scratch/$target.log"
  touch "$scratch/started-$target"
  echo "fuzz_$target: ${seconds}s, corpus $kept"
  status=0
  TMPDIR="$scratch/tmp-$target" "$binary" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$max_len" \
    ${dict:+-dict="$repo/fuzz/$dict"} -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$kept" "$seeds" > "$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  if [ "$status" -ne 0 ]; then
    cp "$log" "$findings/$target.log"
    tail -n 40 "$log"
    echo "fuzz_$target FOUND SOMETHING (exit $status): input and log in $findings/ (run it again with $binary FILE)"
    if [ -n "$regressions" ]; then
      mkdir -p "$regressions/$target"
      # Only this run's artifacts: the findings folder keeps those of earlier runs.
      find "$findings" -maxdepth 1 -type f -name "$target-*" -newer "$scratch/started-$target" | while read -r artifact; do
        cp "$artifact" "$regressions/$target/$(basename "$artifact" | sed "s/^$target-//")"
        echo "  copied to $regressions/$target/: commit it with the fix"
      done
    fi
    failed+=("$target")
    summary+=("$(printf '%-16s %12s runs  FAILED' "$target" "${runs:-?}")")
  else
    summary+=("$(printf '%-16s %12s runs  ok, corpus %s inputs' "$target" "${runs:-?}" "$(ls "$kept" | wc -l)")")
  fi
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found something in: ${failed[*]} (inputs in $findings/)"
  exit 1
fi
