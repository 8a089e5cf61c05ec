#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the form mailer's unit tests with Debian's phpunit; non-zero on any failure.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v phpunit >/dev/null 2>&1; then
    echo "phpunit is missing (Debian package phpunit)" >&2
    exit 1
fi
exec phpunit -c "$here/phpunit.xml" "$@"
