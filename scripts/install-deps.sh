#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, but only
# those that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(cmake g++ make pkg-config libpugixml-dev libsimpleini-dev libgtest-dev libbenchmark-dev
          libxml2-utils)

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
