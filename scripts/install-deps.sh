#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and a headless run need.
# Does nothing when everything is already there.
set -euo pipefail
pkgs=(cmake g++ make pkg-config lld ccache clang libclang-rt-dev
      qt6-base-dev libqt6sql6-sqlite libsqlite3-dev qt6-translations-l10n
      libxlsxwriter-dev libzip-dev poppler-utils
      fonts-wqy-microhei fonts-babelstone-han fonts-hanazono xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
