#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, but only
# those that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(cmake g++ make pkg-config libpugixml-dev libsimpleini-dev libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-tools-dev qt6-svg-dev qt6-translations-l10n libgl1-mesa-dev
          libxml2-utils time)

# The browser tests run the exported pages in Debian's Chromium.
packages+=(chromium)

# The sanitizer build and the fuzz targets: clang with its sanitizer and
# libFuzzer runtimes.
packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere (NodeSource's nodejs brings its own npm and
# conflicts with Debian's npm package), so these two follow the commands.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core for the browser tests, exactly as package-lock.json pins it;
# it drives the Chromium above and downloads no browser of its own.
browser_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/browser"
installed_lock="$browser_tests/node_modules/.package-lock.json"
if [ ! -f "$installed_lock" ] || [ "$browser_tests/package-lock.json" -nt "$installed_lock" ]; then
  echo "Installing the browser tests' npm packages"
  (cd "$browser_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
