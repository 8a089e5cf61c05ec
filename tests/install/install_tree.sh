#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a throw-away DESTDIR and checks what a desktop sees:
# the tree, the menu entry, the metadata, the file type (with a throw-away
# XDG_DATA_HOME), both installed programs working from the installed
# resources, and `make uninstall` leaving nothing behind. Nothing outside the
# temporary folder is touched.
#
# usage: install_tree.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
src=$(cd "${2:?source folder}" && pwd)
. "$src/tests/install/checks.sh"

id=io.github.mailquill.Mailquill
type=application/x-mailquill-project
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mq-install-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
usr=$root/usr

# The desktop tools read the user's and the system's folders: these stand in for them.
xdg_env=(env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg-data"
         XDG_CONFIG_HOME="$tmp/xdg-config" XDG_DATA_DIRS=/usr/share LC_ALL=C.UTF-8)
mkdir -p "$tmp/home" "$tmp/xdg-config"

section "install into DESTDIR"
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install failed"
  finish
fi
# Taken at once, as `make install` does: a package build writes the same file.
DESTDIR="$root" sh "$src/packaging/installed-files.sh" record "$build/install_manifest.txt" "$tmp/installed-files.txt"
ok "installed"

section "the tree"
expect_executable "$usr/bin/mailquill"
expect_executable "$usr/bin/mailquill-cli"
for f in lang.ini template.htm template_bootstrap.htm default_Deutsch.qvf default_de.qvf default_en.qvf \
         default_fr.qvf default_it.qvf formmailers.xml vorlagen.xml de_formmailer.htm cal/cal.js \
         captcha/captcha_html.html icons/mailquill.svg receiver/formmail.php receiver/config.sample.php \
         receiver/PHPMailer-LICENSE.txt receiver/phpmailer/autoload.php receiver/phpmailer/src/PHPMailer.php \
         receiver/calendar.png cal/cal_accessible.css \
         cal/cal_accessible.js captcha/captcha_bootstrap_accessible.html libraries/bootstrap/css/bootstrap.min.css \
         libraries/bootstrap/fonts/glyphicons-halflings-regular.woff2 libraries/bootstrap/LICENSE \
         libraries/jquery/jquery.min.js libraries/jquery/LICENSE libraries/jquery-ui/jquery-ui.min.js \
         libraries/jquery-ui/themes/base/jquery-ui.min.css libraries/jquery-ui/LICENSE; do
  expect_file "$usr/share/mailquill/$f"
done
expect_absent "$usr/share/mailquill/receiver/.gitignore"
# The help opens from share/mailquill/help/<language>/index.html, page for page as in the sources.
for lang in de en fr it; do
  expect_file "$usr/share/mailquill/help/$lang/index.html"
done
if out=$(diff -r "$src/resources/help" "$usr/share/mailquill/help" 2>&1); then
  ok "the help is installed as resources/help holds it"
else
  fail "the installed help differs from resources/help: $out"
fi
expect_file "$usr/share/applications/$id.desktop"
expect_file "$usr/share/mime/packages/$id.xml"
expect_file "$usr/share/metainfo/$id.metainfo.xml"
expect_file "$usr/share/icons/hicolor/scalable/apps/$id.svg"
cmp -s "$src/resources/icons/mailquill.svg" "$usr/share/icons/hicolor/scalable/apps/$id.svg" &&
  ok "the scalable icon is the program icon" || fail "the scalable icon is not resources/icons/mailquill.svg"
for size in 16 24 32 48 64 128 256; do
  expect_png "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size"
done
for page in mailquill mailquill-cli; do
  expect_manual_page "$usr/share/man/man1/$page.1.gz" "$page"
done
expect_file "$usr/share/doc/mailquill/copyright"
grep -q '^License: GPL-3+' "$usr/share/doc/mailquill/copyright" &&
  grep -q '^Files: receiver/phpmailer/\*' "$usr/share/doc/mailquill/copyright" &&
  grep -q '/usr/share/common-licenses/GPL-3' "$usr/share/doc/mailquill/copyright" &&
  ok "copyright names GPL-3+ and PHPMailer's licence" || fail "copyright lacks a licence"
# The Debian changelog belongs to the package alone.
expect_absent "$usr/share/doc/mailquill/changelog.Debian.gz"
expect_absent "$usr/share/lintian"
stray=$(cd "$root" && find . -mindepth 1 -not -path './usr' -not -path './usr/bin*' -not -path './usr/share*')
[ -z "$stray" ] && ok "nothing outside usr/bin and usr/share" || fail "installed outside usr/bin and usr/share: $stray"
# The caches are the system's business (triggers, or `make install` without DESTDIR).
for cache in share/mime/mime.cache share/applications/mimeinfo.cache share/icons/hicolor/icon-theme.cache; do
  expect_absent "$usr/$cache"
done

section "desktop entry"
desktop=$usr/share/applications/$id.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then ok "desktop-file-validate"; else fail "desktop-file-validate: $out"; fi
expect_line "$desktop" "Type=Application"
expect_line "$desktop" "Exec=mailquill %f"
expect_line "$desktop" "Icon=$id"
expect_line "$desktop" "MimeType=$type;"
for key in Name GenericName Comment Keywords; do
  for lang in de en fr it; do
    grep -q "^$key\[$lang\]=." "$desktop" && ok "$key[$lang]" || fail "$desktop has no $key[$lang]"
  done
done

section "AppStream metadata"
metainfo=$usr/share/metainfo/$id.metainfo.xml
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then ok "appstreamcli validate --no-net"; else fail "appstreamcli: $out"; fi
xml_value() { xmllint --xpath "string($1)" "$metainfo"; }
[ "$(xml_value /component/id)" = "$id" ] && ok "id" || fail "metainfo id is $(xml_value /component/id)"
[ "$(xml_value '/component/launchable[@type="desktop-id"]')" = "$id.desktop" ] && ok "launchable" ||
  fail "metainfo launches $(xml_value '/component/launchable')"
[ "$(xml_value /component/metadata_license)" = CC0-1.0 ] && [ "$(xml_value /component/project_license)" = GPL-3.0-or-later ] &&
  ok "licences" || fail "metainfo licences: $(xml_value /component/metadata_license) $(xml_value /component/project_license)"
[ "$(xml_value '/component/provides/mediatype')" = "$type" ] && ok "provides the file type" || fail "metainfo mediatype"
[ "$(xml_value '/component/releases/release[1]/@version')" = "$(cmake_project_version "$src")" ] &&
  ok "the newest release is this version" || fail "metainfo's newest release is not $(cmake_project_version "$src")"

section "file type"
mimexml=$usr/share/mime/packages/$id.xml
xmllint --noout "$mimexml" && ok "well-formed" || fail "$mimexml is not well-formed"
mkdir -p "$tmp/xdg-data/mime/packages" "$tmp/xdg-data/applications"
cp "$mimexml" "$tmp/xdg-data/mime/packages/"
if out=$(update-mime-database "$tmp/xdg-data/mime" 2>&1 | grep -v -e 'is not in the search path' -e '^$' -e 'XDG_DATA' \
           -e 'environment variables' -e 'able to find it' -e 'directories currently searched' -e '^- ');
   [ -z "$out" ] && grep -qx "$type" "$tmp/xdg-data/mime/types"; then
  ok "update-mime-database accepts it"
else
  fail "update-mime-database: $out"
fi
work=$tmp/files
mkdir -p "$work"
cp "$src/resources/default_en.qvf" "$work/project.qvf"
cp "$src/resources/default_en.qvf" "$work/renamed project.txt"
cp "$src/resources/default_de.qvf" "$work/renamed.xml"
cp "$src/tests/fixtures/ui/wrong_program.qvf" "$work/other program.txt"
cp "$src/tests/fixtures/ui/wrong_program.qvf" "$work/other program.qvf"
printf 'A note that is no project.\n' >"$work/note.txt"
# file | expected type
while IFS='|' read -r file expected; do
  got=$("${xdg_env[@]}" xdg-mime query filetype "$work/$file" 2>&1)
  [ "$got" = "$expected" ] && ok "$file: $got" || fail "$file: $got, expected $expected"
done <<EOF
project.qvf|$type
renamed project.txt|$type
renamed.xml|$type
other program.qvf|$type
other program.txt|text/plain
note.txt|text/plain
EOF
# Before the entry is known nothing opens the type; after, the entry does.
got=$("${xdg_env[@]}" xdg-mime query default "$type" 2>&1)
[ -z "$got" ] && ok "no default without the entry" || fail "default before the entry is installed: $got"
cp "$desktop" "$tmp/xdg-data/applications/"
update-desktop-database "$tmp/xdg-data/applications"
got=$("${xdg_env[@]}" xdg-mime query default "$type" 2>&1)
[ "$got" = "$id.desktop" ] && ok "xdg-mime query default: $got" || fail "xdg-mime query default: '$got'"

section "the installed programs"
cli=$usr/bin/mailquill-cli
user=(env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/user-config")
if "${user[@]}" "$cli" export "$src/resources/default_en.qvf" --form-id 4711 -o "$tmp/installed.html" 2>"$tmp/cli.err" &&
   "$build/bin/mailquill-cli" export "$src/resources/default_en.qvf" --form-id 4711 -o "$tmp/built.html" \
     --app-folder "$build/bin" --data-folder "$tmp/built-config" 2>>"$tmp/cli.err"; then
  cmp -s "$tmp/installed.html" "$tmp/built.html" && [ -s "$tmp/installed.html" ] &&
    ok "the installed mailquill-cli exports the page the build exports" ||
    fail "the installed export differs from the build's"
else
  fail "export failed: $(cat "$tmp/cli.err")"
fi
# A Bootstrap page keeps its libraries beside it, copied from the installed tree.
if "${user[@]}" "$cli" export "$src/resources/default_en.qvf" --form-type 1 --form-id 4711 -o "$tmp/bootstrap.html" \
     2>"$tmp/cli.err" &&
   cmp -s "$tmp/bootstrap_files/bootstrap/css/bootstrap.min.css" "$usr/share/mailquill/libraries/bootstrap/css/bootstrap.min.css" &&
   grep -q 'href="bootstrap_files/bootstrap/css/bootstrap.min.css"' "$tmp/bootstrap.html"; then
  ok "the installed mailquill-cli writes a Bootstrap page with its libraries beside it"
else
  fail "Bootstrap page with its libraries from the installed tree: $(cat "$tmp/cli.err")"
fi
if "${user[@]}" "$cli" receiver "$src/resources/default_en.qvf" -o "$tmp/receiver" >/dev/null 2>"$tmp/cli.err" &&
   [ -f "$tmp/receiver/formmail.php" ] && [ -f "$tmp/receiver/config.php" ] &&
   [ -f "$tmp/receiver/phpmailer/src/PHPMailer.php" ] && [ -f "$tmp/receiver/calendar.png" ]; then
  ok "the installed mailquill-cli writes the form mailer with PHPMailer and the calendar button's picture"
else
  fail "receiver from the installed tree: $(cat "$tmp/cli.err")"
fi
# Without the installed resources the installed program has nothing to read:
# it did not fall back on the build's or the sources'.
mv "$usr/share/mailquill" "$tmp/moved-share"
"${user[@]}" "$cli" export "$src/resources/default_en.qvf" --form-id 4711 -o "$tmp/without.html" 2>"$tmp/cli.err"
status=$?
mv "$tmp/moved-share" "$usr/share/mailquill"
[ "$status" = 1 ] && [ ! -e "$tmp/without.html" ] && ok "without share/mailquill the export fails cleanly" ||
  fail "export without share/mailquill: status $status"

# The designer starts from the installed resources, shows its first document and ends.
mkdir -p "$tmp/designer-data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
printf '[Language]\nlang=English\nfirst=0\n' >"$tmp/designer-data/ProgramSettings.ini"
if timeout 60 env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/runtime" HOME="$tmp/home" \
     "$usr/bin/mailquill" --data-folder "$tmp/designer-data" --quit-after-first-document \
     >"$tmp/designer.log" 2>&1; then
  [ -f "$tmp/designer-data/vorlagen.xml" ] && ok "the installed designer starts and seeds the data folder" ||
    fail "the designer did not copy the seed lists"
else
  fail "the installed designer did not start: $(cat "$tmp/designer.log")"
fi

section "uninstall"
# Every listed path lies in the DESTDIR, so removing them cannot touch the system.
outside=$(grep -v "^$root/usr/" "$tmp/installed-files.txt")
if [ -n "$outside" ] || [ ! -s "$tmp/installed-files.txt" ]; then
  fail "the list of installed files names paths outside $root: $outside"
  finish
fi
ok "the list names $(wc -l <"$tmp/installed-files.txt") files, all in DESTDIR"
# What is not ours stays, with its folder.
mkdir -p "$usr/share/doc/other"
echo keep >"$usr/share/doc/other/README"
sh "$src/packaging/installed-files.sh" remove "$tmp/installed-files.txt" && ok "uninstall" || fail "uninstall failed"
left=$(cd "$root" && find . -type f -not -path ./usr/share/doc/other/README)
[ -z "$left" ] && ok "no installed file is left" || fail "left behind: $left"
expect_absent "$usr/share/mailquill"
expect_absent "$usr/share/doc/mailquill"
expect_file "$usr/share/doc/other/README"
expect_absent "$tmp/installed-files.txt"
if sh "$src/packaging/installed-files.sh" remove "$tmp/installed-files.txt" 2>/dev/null; then
  fail "a second uninstall claims success"
else
  ok "a second uninstall says there is nothing to remove"
fi

finish
