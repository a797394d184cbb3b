#!/usr/bin/env bash
# Pictures of every window on virtual screens of 1366x768 and 1600x900, on the
# demonstration school and on a generated school of 100 classes:
#   scripts/screenshots.sh [FOLDER]     (default /tmp/orvane-screens)
# Build first (scripts/build.sh). Each picture is FOLDER/SIZE-SCHOOL/WINDOW.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/orvane-screens}
mkdir -p "$out"
for size in 1366x768 1600x900; do
  for school in demo 100; do
    args=(--out "$out/$size-$school")
    [ "$school" = demo ] || args+=(--classes "$school")
    xvfb-run -a -s "-screen 0 ${size}x24" build/bin/orv_screenshots "${args[@]}" 2>"$out/$size-$school.log" || true
  done
done
echo "pictures in $out"
