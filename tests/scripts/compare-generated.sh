#!/usr/bin/env bash
# Generates COUNT random levels from seeds FIRST_SEED, FIRST_SEED + 1, ...
# and runs them natively and through the real tolvane.osm under Wine: both
# must pass with byte-identical JSON traces (compare-traces.sh --together).
# A failing level is written again with: GENERATOR SEED 1 FOLDER.
# Usage: compare-generated.sh GENERATOR NATIVE_SIM WINDOWS_SIM TOLVANE_OSM FIRST_SEED COUNT
set -euo pipefail
if [ "$#" -ne 6 ]; then
  echo "usage: $0 GENERATOR NATIVE_SIM WINDOWS_SIM TOLVANE_OSM FIRST_SEED COUNT" >&2
  exit 2
fi
generator=$1
first=$5
count=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t levels < <("$generator" "$first" "$count" "$work")
echo "generated levels from seed $first to $((first + count - 1))"
"$(dirname "$0")/compare-traces.sh" --together "$2" "$3" "$4" "${levels[@]}"
