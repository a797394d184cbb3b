#!/usr/bin/env bash
# Every print as PDF pages and pictures of them, on the demonstration school
# and on a generated school of 100 classes:
#   scripts/prints.sh [FOLDER]     (default /tmp/orvane-prints)
# Build first (scripts/build.sh). Each page is FOLDER/SCHOOL/PRINT-N.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/orvane-prints}
for school in demo 100; do
  args=(--out "$out/$school")
  [ "$school" = demo ] || args+=(--classes "$school")
  QT_QPA_PLATFORM=offscreen build/bin/orv_prints "${args[@]}" 2>"$out-$school.log" || true
  for pdf in "$out/$school"/*.pdf; do
    pdftoppm -r 60 -png "$pdf" "${pdf%.pdf}"
  done
done
echo "pages in $out"
