#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
# ORV_DEBUG_INFO=OFF builds without debug information (as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_DEBUG_INFO="${ORV_DEBUG_INFO:-ON}" >/dev/null
cmake --build build -j"$(nproc)"
