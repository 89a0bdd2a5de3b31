#!/usr/bin/env bash
# Sweeps each level natively and through the real tolvane.osm under Wine, and
# fails unless both JSON reports and both pages (--html) are byte for byte
# the same. Natively the runs go to three workers; under Wine each level is
# one launch, its runs in that process, except the first level, whose runs
# go to two workers (tolvane-sim.exe starting itself twice): one launch per
# worker, never one per run.
# Usage: compare-sweeps.sh NATIVE_SIM WINDOWS_SIM TOLVANE_OSM RUNS LEVEL...
set -uo pipefail
native=$1
windows=$2
module=$3
runs=$4
shift 4
. "$(dirname "$0")/two_builds.sh"
jobs=2
for level in "$@"; do
  name=$(basename "$level" .toml)
  "$native" sweep "$level" --runs "$runs" --jobs 3 --json --html "$work/$name.native.html" >"$work/$name.native.json"
  native_exit=$?
  in_wine sweep "$level" --runs "$runs" --jobs "$jobs" --json --html "$work/$name.windows.html" \
    >"$work/$name.windows.json" 2>"$work/$name.wine.err"
  windows_exit=$?
  if [ "$native_exit" -gt 1 ] || [ "$windows_exit" -ne "$native_exit" ]; then
    echo "FAILED: $level exits $native_exit natively and $windows_exit under Wine (--jobs $jobs)"
    cat "$work/$name.wine.err"
    failures=$((failures + 1))
  elif same_outputs "$level" "reports (--jobs $jobs under Wine)" "sweep pages"; then
    echo "ok: $level: $runs runs give the same report and page in both builds (exit $native_exit, --jobs $jobs under Wine)"
  fi
  jobs=1
done
compare_summary
