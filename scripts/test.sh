#!/usr/bin/env bash
# Installs what is missing, builds (a compiler warning fails the build) and
# runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
ORV_WERROR=ON bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/test-tmpdir.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
