#!/usr/bin/env bash
# Runs every benchmark RUNS times (default 3) on the build in build/ and
# prints each line of their output once, every figure in it as the median of
# the runs with the lowest and highest in brackets: the form the figures of
# docs/benchmarks.md take. The runs go side by side, each on two cores of its
# own (taskset), so a set takes the time of one; run it on a quiet machine
# with at least 2 x RUNS cores. Raw output stays in build/bench-runs/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
benches=(bench_scheduler bench_partial_paths bench_matrix bench_balancing bench_workbook bench_reports
         bench_walls bench_manual bench_assist bench_adjust bench_postmgmt bench_netserver bench_imports
         bench_invigilation)
out=build/bench-runs
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for r in $(seq "$runs"); do
  (
    for b in "${benches[@]}"; do
      taskset -c "$((2 * r - 2)),$((2 * r - 1))" "build/bench/$b" >"$out/$b.$r" 2>"$out/$b.$r.err" || echo "exit status $?" >>"$out/$b.$r.err"
    done
  ) &
done
wait
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
for b in "${benches[@]}"; do
  echo "== $b"
  python3 scripts/bench-medians.py $(for r in $(seq "$runs"); do echo "$out/$b.$r"; done)
  grep -h "MISSED\|exit status" "$out/$b".*.err | sed 's/^/  run: /' || true
done
