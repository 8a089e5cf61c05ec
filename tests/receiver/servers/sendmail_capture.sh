#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Stands in for sendmail as PHP's sendmail_path: keeps each message PHP's mail()
# hands over as NNN.eml in the folder given as the first argument, and the other
# arguments (PHP passes -t -i and perhaps -f) one a line in NNN.args.
set -eu
dir=$1
shift
base="$dir/$(date +%s%N)-$$"
cat > "$base.eml.part"
printf '%s\n' "$@" > "$base.args"
mv "$base.eml.part" "$base.eml"
