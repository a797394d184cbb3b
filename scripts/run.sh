#!/usr/bin/env bash
# Builds and starts the main program on the database it used last
# (the demonstration school on a first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program needs a desktop session." >&2
  echo "On a machine without one, run it under a virtual display:" >&2
  echo "  xvfb-run -a -s '-screen 0 1600x900x24' scripts/run.sh" >&2
  exit 1
fi
exec build/bin/orvane
