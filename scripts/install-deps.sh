#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, but only
# those that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(cmake g++ make pkg-config libpugixml-dev libsimpleini-dev libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-tools-dev qt6-svg-dev qt6-translations-l10n libgl1-mesa-dev
          libxml2-utils time)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
