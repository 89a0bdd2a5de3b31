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
# one job and with two, on two processors (the first two this process may
# use) whatever the machine has, since the goal is for two cores. Each level
# gets enough runs for about a second with one job, so that starting the
# workers does not weigh; TOLVANE_BENCH_SWEEP_RUNS sets one count for both.
declare -A sweep_runs=([examples/vault.toml]=100000 [bench/levels/sweep_keep.toml]=10000)
two_cores=()
if command -v taskset >/dev/null 2>&1; then
  allowed=$(taskset -cp $$ | sed 's/.*: //')
  cores=$(for part in ${allowed//,/ }; do seq "${part%-*}" "${part#*-}"; done | head -n 2 | paste -sd,)
  two_cores=(taskset -c "$cores")
fi
echo
echo "Sweeps (wall time${two_cores:+, on processors $cores}):"
declare -A rate
for level in examples/vault.toml bench/levels/sweep_keep.toml; do
  runs=${TOLVANE_BENCH_SWEEP_RUNS:-${sweep_runs[$level]}}
  for jobs in 1 2; do
    start=$(date +%s.%N)
    "${two_cores[@]}" build/bench/sim/tolvane-sim sweep "$level" --runs "$runs" --jobs "$jobs" --json >/dev/null || true
    end=$(date +%s.%N)
    rate[$level.$jobs]=$(awk -v n="$runs" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", n / (b - a) }')
    printf '  %-52s %10s runs/s\n' "$level, $runs runs, --jobs $jobs" "${rate[$level.$jobs]}"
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
