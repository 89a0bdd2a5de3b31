#!/usr/bin/env bash
# Runs each level natively and through the real tolvane.osm under Wine, and
# fails unless both JSON traces and both timeline pages (--html) are byte for
# byte the same and both pass.
# Usage: compare-traces.sh NATIVE_SIM WINDOWS_SIM TOLVANE_OSM LEVEL...
set -uo pipefail
native=$1
windows=$2
module=$3
shift 3
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for level in "$@"; do
  name=$(basename "$level" .toml)
  "$native" run "$level" --json --html "$work/$name.native.html" >"$work/$name.native.json"
  native_exit=$?
  "$here/run-under-wine.sh" "$windows" --module "$module" run "$level" --json --html "$work/$name.windows.html" \
    >"$work/$name.windows.json" 2>"$work/$name.wine.err"
  windows_exit=$?
  if [ "$native_exit" -ne 0 ] || [ "$windows_exit" -ne 0 ]; then
    echo "FAILED: $level exits $native_exit natively and $windows_exit under Wine"
    cat "$work/$name.wine.err"
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.native.json" "$work/$name.windows.json"; then
    echo "FAILED: $level: the traces differ"
    diff "$work/$name.native.json" "$work/$name.windows.json" | head -20
    failures=$((failures + 1))
  elif ! cmp -s "$work/$name.native.html" "$work/$name.windows.html"; then
    echo "FAILED: $level: the timeline pages differ"
    cmp "$work/$name.native.html" "$work/$name.windows.html"
    failures=$((failures + 1))
  else
    echo "ok: $level passes with the same $(wc -l <"$work/$name.native.json")-line trace and timeline page in both builds"
  fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
