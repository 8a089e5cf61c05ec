#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The list of files `make install` installed, and `make uninstall` by it.
#
#   installed-files.sh record MANIFEST LIST   writes LIST: cmake's install manifest
#                                             with $DESTDIR in front of every path
#   installed-files.sh remove LIST            removes the files in LIST, then the
#                                             program's own folders (share/mailquill/,
#                                             share/doc/mailquill/) once empty, then LIST
#
# cmake's manifest leaves DESTDIR out, and a later package build overwrites it,
# so the list keeps the paths as they were really written.
set -eu

usage() {
  echo "usage: installed-files.sh record MANIFEST LIST | remove LIST" >&2
  exit 2
}

case "${1:-}" in
  record)
    [ $# = 3 ] || usage
    # awk ends the last line too, which cmake's manifest does not.
    awk -v destdir="${DESTDIR:-}" 'length($0) { print destdir $0 }' "$2" >"$3"
    ;;
  remove)
    [ $# = 2 ] || usage
    list=$2
    if [ ! -f "$list" ]; then
      echo "uninstall: $list is missing: nothing was installed from this build" >&2
      exit 1
    fi
    while IFS= read -r file; do
      case "$file" in
        /*) rm -f -- "$file" ;;
        *) [ -z "$file" ] || echo "uninstall: skipping '$file', not an absolute path" >&2 ;;
      esac
    done <"$list"
    sed -n 's#^\(/.*/share/mailquill\)/.*#\1#p; s#^\(/.*/share/doc/mailquill\)/.*#\1#p' "$list" | sort -u |
      while IFS= read -r dir; do
        if [ -d "$dir" ]; then find "$dir" -depth -type d -empty -delete; fi
      done
    rm -f -- "$list"
    ;;
  *) usage ;;
esac
