#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a build folder (once; later builds let CMake notice its own changes)
# and builds the given targets. The Makefile's commands call it after the
# package check, so nothing is installed here.
#
#   scripts/cmake-build.sh BUILD_DIR JOBS "TARGET..." [CMAKE_OPTION...]
#
# Ninja and ccache are used when they are there (the package check brings both):
# ccache keeps its cache in ~/.cache/ccache, so a build in a fresh clone compiles
# only what changed. A folder configured before with another generator, or with
# other options than this call names, is configured again.
set -euo pipefail

build_dir=$1
jobs=$2
targets=$3
shift 3
options=("$@")

generator="Unix Makefiles"
command -v ninja >/dev/null 2>&1 && generator=Ninja
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cache="$build_dir/CMakeCache.txt"
stamp="$build_dir/.mailquill-configured"
wanted="$generator ${options[*]}"
if [ -f "$cache" ] && ! grep -qxF "CMAKE_GENERATOR:INTERNAL=$generator" "$cache"; then
  # CMake refuses to switch generators in a configured folder.
  echo "Configuring $build_dir again for $generator"
  rm -rf "$cache" "$build_dir/CMakeFiles"
fi
if [ ! -f "$cache" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  cmake -S "$(dirname "${BASH_SOURCE[0]}")/.." -B "$build_dir" -G "$generator" "${options[@]}"
  printf '%s\n' "$wanted" > "$stamp"
fi

# shellcheck disable=SC2086 # TARGET... is a list
cmake --build "$build_dir" -j "$jobs" --target $targets
