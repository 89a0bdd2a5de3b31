#!/usr/bin/env bash
# Builds the benchmarks in Release without sanitizers, runs them (five
# repetitions, medians) and prints the ratios next to their goals, then the
# size of the shipped file. Extra arguments go to the benchmark program, e.g.
# --benchmark_filter=HandleMessage. TOLVANE_BENCH_MAX_ITEMS caps the engine's
# world sizes (default 1000000).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench -j2
build/bench/bench/tolvane_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

# Whole sweeps through the command, workers included: runs per second with
# one job and with two (TOLVANE_BENCH_SWEEP_RUNS runs, default 2000).
sweep_runs=${TOLVANE_BENCH_SWEEP_RUNS:-2000}
echo
echo "Sweeps ($sweep_runs runs each, wall time):"
declare -A rate
for level in examples/vault.toml bench/levels/sweep_keep.toml; do
  for jobs in 1 2; do
    start=$(date +%s.%N)
    build/bench/sim/tolvane-sim sweep "$level" --runs "$sweep_runs" --jobs "$jobs" --json >/dev/null || true
    end=$(date +%s.%N)
    rate[$level.$jobs]=$(awk -v n="$sweep_runs" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", n / (b - a) }')
    printf '  %-52s %10s runs/s\n' "$level, --jobs $jobs" "${rate[$level.$jobs]}"
  done
  awk -v one="${rate[$level.1]}" -v two="${rate[$level.2]}" -v what="$level: --jobs 2 / --jobs 1" \
    'BEGIN { r = two / one; printf "  %-52s %10.2f  goal >= 1.70   %s\n", what, r, (r >= 1.7 ? "met" : "NOT MET") }'
done

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2 --target tolvane >/dev/null
echo
echo "Shipped file:"
for file in build/win32/tolvane.osm build/win32/tolvane.osm.debug; do
  [ -f "$file" ] && printf '  %-32s %8d bytes\n' "$file" "$(stat -c %s "$file")"
done
