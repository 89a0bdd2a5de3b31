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

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2 --target tolvane >/dev/null
echo
echo "Shipped file:"
for file in build/win32/tolvane.osm build/win32/tolvane.osm.debug; do
  [ -f "$file" ] && printf '  %-32s %8d bytes\n' "$file" "$(stat -c %s "$file")"
done
