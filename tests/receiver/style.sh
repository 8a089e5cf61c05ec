#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the form mailer's PHP and its tests against PSR-12 (phpcs.xml at the
# repository's root) with Debian's phpcs; non-zero on any finding.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v phpcs >/dev/null 2>&1; then
    echo "phpcs is missing (Debian package php-codesniffer)" >&2
    exit 1
fi
cd "$root"
exec phpcs --standard="$root/phpcs.xml" --basepath="$root" --no-cache "$@"
