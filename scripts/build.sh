#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
# ORV_DEBUG_INFO=OFF builds without debug information (as CI does);
# ORV_WERROR=ON makes every compiler warning an error. A setting not given
# keeps what build/ was configured with, and a first configure takes debug
# information and warnings as errors, so scripts/run.sh and scripts/test.sh
# share one build instead of compiling everything again with other flags.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  : "${ORV_DEBUG_INFO:=ON}" "${ORV_WERROR:=ON}"
fi
# A unity build compiles a library's files together in batches, which parses
# the Qt headers once a batch instead of once a file.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
      ${ORV_DEBUG_INFO:+-DORV_DEBUG_INFO="$ORV_DEBUG_INFO"} ${ORV_WERROR:+-DORV_WERROR="$ORV_WERROR"} >/dev/null
cmake --build build -j"$(nproc)"
