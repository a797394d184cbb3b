#!/usr/bin/env bash
# Runs every benchmark RUNS times (default 3) on the build in build/ and
# prints each line of their output once, every figure in it as the median of
# the runs with the lowest and highest in brackets: the form the figures of
# docs/benchmarks.md take. The runs go side by side, each on two cores of its
# own (taskset), so a set takes the time of one; run it on a quiet machine
# with at least 2 x RUNS cores. Raw output stays in build/bench-runs/.
# The benchmarks of what the clerk sees draw on an X display: without one the
# script runs itself under a virtual display of 1366 x 768 (xvfb-run), and only
# where none can start do they draw offscreen. Each set of runs first times
# the reference workload (bench_reference) on its cores, and every target of
# time is a multiple of it (bench/BenchTargets.h), so a verdict means the same
# on a slow machine and a fast one. The script exits with 1 when any
# benchmark misses a target or fails.
set -euo pipefail
cd "$(dirname "$0")/.."
screen='-screen 0 1366x768x24'
if [ -z "${DISPLAY:-}" ] && [ -z "${ORV_BENCH_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null \
   && xvfb-run -a -s "$screen" true 2>/dev/null; then
  ORV_BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "$screen" "$0" "$@"
fi
runs=${1:-3}
benches=(bench_scheduler bench_partial_paths bench_matrix bench_balancing bench_workbook bench_reports
         bench_walls bench_manual bench_assist bench_adjust bench_postmgmt bench_netserver bench_imports
         bench_invigilation bench_wall_windows)
# These draw as the clerk sees them: on the display when there is one.
on_display=" bench_assist bench_wall_windows "
out=build/bench-runs
rm -rf "$out"
mkdir -p "$out"
echo "display: ${DISPLAY:-none, the windows draw offscreen}"
for r in $(seq "$runs"); do
  (
    cores="$((2 * r - 2)),$((2 * r - 1))"
    taskset -c "$cores" build/bench/bench_reference >"$out/bench_reference.$r" 2>"$out/bench_reference.$r.err" \
      || echo "exit status $?" >>"$out/bench_reference.$r.err"
    ORV_BENCH_REFERENCE=$(sed -n 's/^reference cpu_seconds=\([0-9.]*\).*/\1/p' "$out/bench_reference.$r")
    export ORV_BENCH_REFERENCE
    for b in "${benches[@]}"; do
      # Those of the display pick it, or offscreen on a screen of their own size, themselves.
      platform=(env QT_QPA_PLATFORM=offscreen)
      [[ "$on_display" == *" $b "* ]] && platform=(env -u QT_QPA_PLATFORM)
      "${platform[@]}" taskset -c "$cores" "build/bench/$b" >"$out/$b.$r" \
        2>"$out/$b.$r.err" || echo "exit status $?" >>"$out/$b.$r.err"
    done
  ) &
done
wait
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
for b in bench_reference "${benches[@]}"; do
  echo "== $b"
  python3 scripts/bench-medians.py $(for r in $(seq "$runs"); do echo "$out/$b.$r"; done)
  grep -h "MISSED\|exit status" "$out/$b".*.err | sed 's/^/  run: /' || true
done
if grep -qs "MISSED\|exit status" "$out"/*.err; then
  echo "a benchmark missed a target or failed (above)" >&2
  exit 1
fi
