# SPDX-License-Identifier: GPL-3.0-or-later
# Small checks shared by the install and package tests (sourced by bash). Every
# check prints one line; `finish` ends with status 1 when any failed.

failures=0
section() { printf '\n== %s\n' "$1"; }
ok() { printf 'ok    %s\n' "$1"; }
fail() {
  printf 'FAIL  %s\n' "$1"
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -gt 0 ]; then
    printf '\n%d check(s) failed\n' "$failures"
    exit 1
  fi
  printf '\nall checks passed\n'
  exit 0
}

expect_file() { [ -f "$1" ] && ok "${1#"$root"}" || fail "missing: ${1#"$root"}"; }
expect_absent() { [ ! -e "$1" ] && ok "absent: ${1#"$root"}" || fail "should not be there: ${1#"$root"}"; }
expect_executable() { [ -f "$1" ] && [ -x "$1" ] && ok "${1#"$root"} (executable)" || fail "not an executable: ${1#"$root"}"; }
expect_line() { grep -qxF -- "$2" "$1" && ok "$2" || fail "${1##*/} has no line '$2'"; }

# A PNG of size x size pixels: the signature, then the IHDR chunk's width and height.
expect_png() {
  local file=$1 size=$2
  if [ ! -f "$file" ]; then
    fail "missing: ${file#"$root"}"
    return
  fi
  local signature width height
  signature=$(od -An -tx1 -N8 "$file" | tr -d ' \n')
  width=$(od -An -tu1 -j16 -N4 "$file" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  height=$(od -An -tu1 -j20 -N4 "$file" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  if [ "$signature" = 89504e470d0a1a0a ] && [ "$width" = "$size" ] && [ "$height" = "$size" ]; then
    ok "${file#"$root"} (${width}x${height} PNG)"
  else
    fail "${file#"$root"}: not a ${size}x${size} PNG (${width}x${height}, signature $signature)"
  fi
}

# A manual page compressed without a stored name or time (gzip's flags byte and
# time stamp are zero), whose NAME section names the program, and that man
# formats without a warning.
expect_manual_page() {
  local file=$1 name=$2
  if [ ! -f "$file" ]; then
    fail "missing: ${file#"$root"}"
    return
  fi
  local header
  header=$(od -An -tx1 -N8 "$file" | tr -d ' \n')
  if ! gzip -t "$file" 2>/dev/null; then
    fail "${file#"$root"} is not gzip"
  elif [ "${header:6:10}" != 0000000000 ]; then
    fail "${file#"$root"} keeps a name or time stamp (header $header)"
  elif ! zcat "$file" | grep -q "^$name \\\\- "; then
    fail "${file#"$root"}: NAME does not begin with '$name \\-'"
  else
    ok "${file#"$root"}"
  fi
  if command -v man >/dev/null; then
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] && ok "man formats ${file##*/} without warnings" || fail "man ${file##*/}: $warnings"
  fi
}

# The version in the top-level project() call.
cmake_project_version() {
  sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}
