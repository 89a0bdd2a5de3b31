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
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
jobs=2
for level in "$@"; do
  name=$(basename "$level" .toml)
  "$native" sweep "$level" --runs "$runs" --jobs 3 --json --html "$work/$name.native.html" >"$work/$name.native.json"
  native_exit=$?
  "$here/run-under-wine.sh" "$windows" --module "$module" sweep "$level" --runs "$runs" --jobs "$jobs" --json \
    --html "$work/$name.windows.html" >"$work/$name.windows.json" 2>"$work/$name.wine.err"
  windows_exit=$?
  if [ "$native_exit" -gt 1 ] || [ "$windows_exit" -ne "$native_exit" ]; then
    echo "FAILED: $level exits $native_exit natively and $windows_exit under Wine (--jobs $jobs)"
    cat "$work/$name.wine.err"
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.native.json" "$work/$name.windows.json"; then
    echo "FAILED: $level: the reports differ (--jobs $jobs under Wine)"
    diff "$work/$name.native.json" "$work/$name.windows.json" | head -20
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.native.html" "$work/$name.windows.html"; then
    echo "FAILED: $level: the sweep pages differ"
    cmp "$work/$name.native.html" "$work/$name.windows.html"
    failures=$((failures + 1))
  else
    echo "ok: $level: $runs runs give the same report and page in both builds (exit $native_exit, --jobs $jobs under Wine)"
  fi
  jobs=1
done
echo "$failures failed"
[ "$failures" -eq 0 ]
