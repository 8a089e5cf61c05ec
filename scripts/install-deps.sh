#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, but only
# those that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

# With --tests: also what only the tests need (browser, PHP, web server, mail sink).
# With --windows: only what the Windows build of the core needs (MinGW-w64, wine,
# GoogleTest's sources), and a source entry for apt so that `apt-get source` can
# fetch pugixml and SimpleIni.
# With --list: prints the packages instead of installing them.
with_tests=0
windows=0
list=0
for arg in "$@"; do
  case "$arg" in
    --tests) with_tests=1 ;;
    --windows) windows=1 ;;
    --list) list=1 ;;
    *) echo "usage: scripts/install-deps.sh [--tests | --windows] [--list]" >&2; exit 2 ;;
  esac
done

# Building and running the designer. PHPMailer is copied into the form mailer
# that the build lays beside the program, and Bootstrap, jQuery and jQuery UI
# into the libraries a Bootstrap page can keep beside it; rsvg-convert renders
# the program's icons for installing; Ninja and ccache make the builds fast.
# Publishing talks SFTP (through libssh2) and FTPS through libcurl with OpenSSL,
# and keeps its passwords in the desktop's keyring through QtKeychain, which
# reaches the Secret Service through libsecret.
packages=(cmake g++ make pkg-config libpugixml-dev libsimpleini-dev libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl1-mesa-dev
          libcurl4-openssl-dev libssl-dev qtkeychain-qt6-dev libsecret-1-0
          libphp-phpmailer libjs-bootstrap libjs-jquery libjs-jquery-ui fonts-glyphicons-halflings
          librsvg2-bin ninja-build ccache)

if [ "$windows" = 1 ]; then
  # The core, the command line and the core tests cross-compiled with MinGW-w64
  # (its POSIX-threads flavour: std::thread and std::mutex work) and run under
  # wine64. GoogleTest comes as sources (googletest); pugixml's sources come with
  # `apt-get source`, which unpacks them with dpkg-source; SimpleIni is used as a
  # header alone, the one of libsimpleini-dev.
  packages=(cmake make ninja-build ccache g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev libsimpleini-dev)
fi

if [ "$with_tests" = 1 ]; then
  # Benchmarks and loading figures; the browser tests run the pages in Debian's Chromium
  # and the Nu HTML Checker (vnu.jar, an npm package) in Debian's Java; the
  # include-layering check is a Python script.
  packages+=(libxml2-utils time chromium default-jre-headless python3)
  # The form mailer's tests: PHP with its extensions, PHPUnit, its style checker,
  # Apache with mod_php, an SMTP sink, PostgreSQL.
  packages+=(php-cli php-gd php-mbstring php-sqlite3 php-pgsql php-xml phpunit php-codesniffer
             apache2 libapache2-mod-php8.2 python3-aiosmtpd postgresql-15 openssl curl)
  # Publishing's tests: throwaway sshd and vsftpd servers (and ssh-keygen, ssh-agent),
  # a Secret Service in a private D-Bus session for the keyring.
  packages+=(openssh-server openssh-client vsftpd gnome-keyring dbus-bin dbus-daemon)
  # The sanitizer build and the fuzz targets: clang with its sanitizer and libFuzzer runtimes.
  packages+=(clang libclang-rt-14-dev)
  # Installing and packaging: the checkers of the menu entry, the metadata, the
  # file type (xdg-mime asks mimetype) and the Debian package, and dpkg-shlibdeps.
  packages+=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
             lintian dpkg-dev)
fi

if [ "$list" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere (NodeSource's nodejs brings its own npm and
# conflicts with Debian's npm package), so these two follow the commands.
if [ "$with_tests" = 1 ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=0

# `apt-get source` needs a deb-src entry, which Debian's images leave out. One is
# made from the system's own deb entries for its release (same mirrors, same keys),
# in files of their own that nothing else writes.
if [ "$windows" = 1 ] && ! grep -rqsE "^(deb-src|Types:.*deb-src)" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "Adding deb-src entries for $codename (/etc/apt/sources.list.d/mailquill-sources.*)"
  # deb822 stanzas of the release's suites, and one-line entries, as source entries.
  stanzas=$(for f in /etc/apt/sources.list.d/*.sources; do
              if [ -f "$f" ]; then
                awk -v suite="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
                  $0 ~ /(^|\n)Types:[^\n]*deb/ && $0 ~ ("(^|\n)Suites:[^\n]*" suite) {
                    sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
              fi
            done)
  lines=$(grep -sE "^deb[[:space:]].*[[:space:]]$codename" /etc/apt/sources.list | sed 's/^deb/deb-src/' || true)
  if [ -z "$stanzas$lines" ]; then
    echo "install-deps: no deb entry for $codename to make a source entry from" >&2
    exit 1
  fi
  [ -z "$stanzas" ] || printf '%s\n' "$stanzas" | $SUDO tee /etc/apt/sources.list.d/mailquill-sources.sources >/dev/null
  [ -z "$lines" ] || printf '%s\n' "$lines" | $SUDO tee /etc/apt/sources.list.d/mailquill-sources.list >/dev/null
  $SUDO apt-get update -qq
  updated=1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  [ "$updated" = 1 ] || $SUDO apt-get update -qq
  # Servers the tests start on their own (Apache, PostgreSQL) must not come up
  # as system services: invoke-rc.d asks policy-rc.d, and 101 means "do not start".
  policy=/usr/sbin/policy-rc.d
  made_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    made_policy=1
  fi
  status=0
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ "$made_policy" = 1 ] && $SUDO rm -f "$policy"
  [ "$status" = 0 ] || exit "$status"
fi

[ "$with_tests" = 1 ] || exit 0

# playwright-core for the browser tests, exactly as package-lock.json pins it;
# it drives the Chromium above and downloads no browser of its own. No
# package's install script runs: vnu-jar's would fetch a Java runtime where the
# Java above is missing, and none of the others has one the tests need.
browser_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/browser"
installed_lock="$browser_tests/node_modules/.package-lock.json"
if [ ! -f "$installed_lock" ] || [ "$browser_tests/package-lock.json" -nt "$installed_lock" ]; then
  echo "Installing the browser tests' npm packages"
  (cd "$browser_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
fi
