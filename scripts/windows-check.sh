#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make windows-check`: the core, mailquill-cli.exe and the core tests cross-built
# for Windows with MinGW-w64 (the preset windows-mingw, cmake/mingw-w64-x86_64.cmake)
# and run under wine64: the core suite, then the golden projects exported by
# mailquill-cli.exe and compared byte for byte with the committed pages. The
# packages come first (scripts/install-deps.sh --windows, called by the Makefile).
#
#   scripts/windows-check.sh JOBS
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${1:-2}
build=build-windows
third_party=$build/third-party

# pugixml's sources as Debian ships them (apt-get source unpacks them with its
# patches applied), once per build folder. SimpleIni is used as a header alone, and
# the registry holds no source archive of Debian's libsimpleini, so its header comes
# from the libsimpleini-dev package.
if [ ! -f "$third_party/pugixml/src/pugixml.cpp" ]; then
  echo "Fetching pugixml's sources into $third_party"
  rm -rf "$third_party/fetch" "$third_party/pugixml"
  mkdir -p "$third_party/fetch"
  (cd "$third_party/fetch" && apt-get source -qq pugixml >/dev/null 2>&1) || {
    echo "windows-check: apt-get source pugixml failed (is there a deb-src entry? scripts/install-deps.sh --windows adds one)" >&2
    exit 1
  }
  mv "$third_party"/fetch/pugixml-*/ "$third_party/pugixml"
  rm -rf "$third_party/fetch"
fi
mkdir -p "$third_party/simpleini"
cp -u /usr/include/SimpleIni.h "$third_party/simpleini/"

# Configured once; later builds let CMake notice its own changes.
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows-mingw
cmake --build --preset windows-mingw -j "$jobs"

# A wine prefix of the build's own, made once (its first start takes a while): the
# tests' data, %APPDATA% and %TEMP% lie inside it, never in the user's ~/.wine.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the wine prefix $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
fi
# Every later start finds the prefix's server running.
"$wine" wineboot >/dev/null 2>&1 || true

ctest --preset windows-mingw -j "$jobs"

# The golden projects exported by the Windows program, as scripts/update-golden.sh
# exports them with the Linux one: the same bytes.
work=$(mktemp -d "$PWD/$build/golden.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/data"
cp -r resources/. "$work/app"
cp -r "$build/bin/libraries" "$work/app/libraries"
differ=0 compared=0
for project in tests/fixtures/golden/*.qvf; do
  base=$(basename "${project%.qvf}")
  for type in 0 1; do
    name=$([ "$type" = 0 ] && echo standard || echo bootstrap)
    # Its warnings about the projects' example addresses are expected; shown on a failure.
    "$wine" "$build/bin/mailquill-cli.exe" export "$project" --form-type "$type" --form-id 1234567 \
      --language Deutsch --app-folder "$work/app" --data-folder "$work/data" -o "$work/$base.$name.html" \
      2>"$work/stderr.txt" || cat "$work/stderr.txt" >&2
    compared=$((compared + 1))
    if ! cmp -s "$work/$base.$name.html" "tests/fixtures/golden/$base.$name.html"; then
      echo "windows-check: $base.$name.html from mailquill-cli.exe differs from the golden page" >&2
      differ=$((differ + 1))
    fi
  done
done
echo "golden pages from mailquill-cli.exe: $((compared - differ)) passed, $differ failed"
[ "$differ" = 0 ]
