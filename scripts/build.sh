#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
# ORV_DEBUG_INFO=OFF builds without debug information (as CI does);
# ORV_WERROR=ON makes every compiler warning an error (unset: as configured before).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A unity build compiles a library's files together in batches, which parses
# the Qt headers once a batch instead of once a file.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_DEBUG_INFO="${ORV_DEBUG_INFO:-ON}" \
      -DCMAKE_UNITY_BUILD=ON ${ORV_WERROR:+-DORV_WERROR="$ORV_WERROR"} >/dev/null
cmake --build build -j"$(nproc)"
