#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build (cpack, into a throw-away folder)
# and checks it without installing it: its control fields and dependencies,
# its files, stripped programs, no maintainer scripts (the system's file
# triggers update the caches), and lintian without errors.
#
# usage: package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
src=$(cd "${2:?source folder}" && pwd)
. "$src/tests/install/checks.sh"

id=io.github.mailquill.Mailquill
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mq-package-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root=

section "cpack"
start=$(date +%s)
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack failed"
  finish
fi
debs=("$tmp"/out/*.deb)
deb=${debs[0]}
version=$(cmake_project_version "$src")-1
arch=$(dpkg --print-architecture)
[ "${#debs[@]}" = 1 ] && [ "${deb##*/}" = "mailquill_${version}_${arch}.deb" ] &&
  ok "built ${deb##*/} in $(($(date +%s) - start)) s" || fail "unexpected package files: ${debs[*]##*/}"

section "control"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mailquill ] && ok "Package: mailquill" || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] && ok "Version: $version" || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] && ok "Architecture: $arch" || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# shlibdeps found the libraries the programs link; PHP is no dependency.
for lib in 'libqt6widgets6' 'libqt6svg6' 'libqt6gui6' 'libpugixml1v5' 'libc6' 'libstdc\+\+6'; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" && ok "depends on $lib" || fail "Depends lacks $lib: $depends"
done
grep -q php <<<"$depends" && fail "depends on PHP: $depends" || ok "no PHP dependency"
grep -Eq '<[^@ ]+@[^> ]+>' <<<"$(field Maintainer)" && ok "Maintainer: $(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(head -n1 <<<"$description")" = "designer for web contact forms" ] && [ "$(wc -l <<<"$description")" -ge 5 ] &&
  ok "a synopsis and an extended description" || fail "Description: $description"
dpkg-deb --info "$deb" >"$tmp/info"
for script in preinst postinst prerm postrm triggers; do
  grep -Eq "^ +[0-9]+ bytes, +[0-9]+ lines +\*? *$script( |$)" "$tmp/info" && fail "has a $script" || ok "no $script"
done

section "contents"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$tmp/contents"
for f in /usr/bin/mailquill /usr/bin/mailquill-cli \
         /usr/share/mailquill/lang.ini /usr/share/mailquill/template.htm /usr/share/mailquill/default_en.qvf \
         /usr/share/mailquill/receiver/formmail.php /usr/share/mailquill/receiver/PHPMailer-LICENSE.txt \
         /usr/share/mailquill/receiver/phpmailer/src/PHPMailer.php \
         /usr/share/mailquill/help/help.css /usr/share/mailquill/help/de/index.html \
         /usr/share/mailquill/help/en/index.html /usr/share/mailquill/help/fr/index.html \
         /usr/share/mailquill/help/it/index.html \
         /usr/share/mailquill/libraries/bootstrap/css/bootstrap.min.css /usr/share/mailquill/libraries/bootstrap/LICENSE \
         /usr/share/mailquill/libraries/jquery/jquery.min.js /usr/share/mailquill/libraries/jquery-ui/jquery-ui.min.js \
         /usr/share/applications/$id.desktop /usr/share/mime/packages/$id.xml /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$id.svg \
         /usr/share/icons/hicolor/16x16/apps/$id.png /usr/share/icons/hicolor/24x24/apps/$id.png \
         /usr/share/icons/hicolor/32x32/apps/$id.png /usr/share/icons/hicolor/48x48/apps/$id.png \
         /usr/share/icons/hicolor/64x64/apps/$id.png /usr/share/icons/hicolor/128x128/apps/$id.png \
         /usr/share/icons/hicolor/256x256/apps/$id.png \
         /usr/share/man/man1/mailquill.1.gz /usr/share/man/man1/mailquill-cli.1.gz \
         /usr/share/doc/mailquill/copyright /usr/share/doc/mailquill/changelog.Debian.gz \
         /usr/share/lintian/overrides/mailquill; do
  grep -qxF "$f" "$tmp/contents" && ok "$f" || fail "not in the package: $f"
done
for pattern in '^/usr/local/' '/\.gitignore$' '/mime\.cache$' '/mimeinfo\.cache$' '/icon-theme\.cache$' '^/usr/lib/'; do
  stray=$(grep -E "$pattern" "$tmp/contents")
  [ -z "$stray" ] && ok "nothing matching $pattern" || fail "should not be in the package: $stray"
done
outside=$(grep -vE '^/$|^/usr/$|^/usr/(bin|share)/' "$tmp/contents")
[ -z "$outside" ] && ok "only /usr/bin and /usr/share" || fail "outside /usr/bin and /usr/share: $outside"

section "files"
dpkg-deb --extract "$deb" "$tmp/x"
for program in mailquill mailquill-cli; do
  if readelf -S "$tmp/x/usr/bin/$program" | grep -Eq '\.symtab|\.debug_'; then
    fail "$program is not stripped"
  else
    ok "$program is stripped"
  fi
done
changelog=$(zcat "$tmp/x/usr/share/doc/mailquill/changelog.Debian.gz" | head -n1)
[ "$changelog" = "mailquill ($version) unstable; urgency=medium" ] && ok "changelog: $changelog" ||
  fail "the changelog's newest entry is '$changelog', the package is $version"
grep -q '^Files: receiver/phpmailer/\*' "$tmp/x/usr/share/doc/mailquill/copyright" &&
  grep -q '^License: LGPL-2.1+' "$tmp/x/usr/share/doc/mailquill/copyright" &&
  ok "copyright names PHPMailer's LGPL" || fail "copyright does not name PHPMailer's licence"
{ cat "$tmp/x/usr/share/doc/mailquill/copyright"; zcat "$tmp/x/usr/share/doc/mailquill/changelog.Debian.gz" \
    "$tmp/x/usr/share/man/man1/"*.gz; } | grep -q '@[A-Z_]*@' &&
  fail "an unreplaced @...@ placeholder" || ok "placeholders replaced"

section "lintian"
# Errors fail the test (lintian's own status too: it is 0 only without errors,
# and anything but 0 or 1 means lintian itself failed); warnings are shown.
# The overridden tags (packaging/debian/lintian-overrides) are left out:
# with --show-overrides lintian ends with status 2.
lintian --fail-on error --tag-display-limit 0 --display-info "$deb" >"$tmp/lintian" 2>&1
status=$?
grep -v '^running with root privileges is not recommended' "$tmp/lintian" | sed 's/^/  /'
errors=$(grep -c '^E: ' "$tmp/lintian")
[ "$status" = 0 ] && [ "$errors" = 0 ] && ok "lintian reports no errors" ||
  fail "lintian: status $status, $errors error(s)"

finish
