#!/usr/bin/env bash
# Runs each level natively and through the real tolvane.osm under Wine, and
# fails unless both JSON traces and both timeline pages (--html) are byte for
# byte the same and both pass.
# Usage: compare-traces.sh [--together] [--force] NATIVE_SIM WINDOWS_SIM TOLVANE_OSM LEVEL...
#   --together  compares the JSON traces only, of many levels per run of each
#               build (Wine's start-up costs seconds): for many levels
#   --force     runs the levels despite their lint errors (run --force)
set -uo pipefail
together=0
force=()
while [ "${1:-}" = --together ] || [ "${1:-}" = --force ]; do
  case "$1" in
    --together) together=1 ;;
    --force) force=(--force) ;;
  esac
  shift
done
native=$1
windows=$2
module=$3
shift 3
. "$(dirname "$0")/two_builds.sh"

# One batch of levels in one run of each build. The traces follow one
# another, each after a line {"level":FILE}.
compare_batch() {
  # The lint's warnings would drown what is compared.
  "$native" run "${force[@]}" "$@" --json >"$work/native.json" 2>"$work/native.err"
  local native_exit=$?
  in_wine run "${force[@]}" "$@" --json >"$work/windows.json" 2>"$work/wine.err"
  local windows_exit=$?
  if [ "$native_exit" -ne 0 ] || [ "$windows_exit" -ne 0 ]; then
    echo "FAILED: $# levels from $1 exit $native_exit natively and $windows_exit under Wine"
    grep -h '"kind":"problem"\|"held":false' "$work/native.json" "$work/windows.json" | head -20
    grep -h ': error: ' "$work/native.err" | head -20
    tail -n 20 "$work/wine.err"
    failures=$((failures + 1))
  elif ! cmp -s "$work/native.json" "$work/windows.json"; then
    local line
    line=$(cmp "$work/native.json" "$work/windows.json" | sed -n 's/.* line \([0-9]*\)$/\1/p')
    echo "FAILED: the traces differ in $(head -n "$line" "$work/native.json" | grep '^{"level":' | tail -1)"
    diff "$work/native.json" "$work/windows.json" | head -20
    failures=$((failures + 1))
  else
    echo "ok: $# levels from $1 pass with the same traces in both builds," \
      "$(grep -cv '^{"level":' "$work/native.json") lines"
  fi
}

if [ "$together" -eq 1 ]; then
  # Windows command lines hold 32767 characters.
  batch=250
  levels=("$@")
  for ((first = 0; first < ${#levels[@]}; first += batch)); do
    compare_batch "${levels[@]:first:batch}"
  done
  compare_summary
  exit
fi

for level in "$@"; do
  name=$(basename "$level" .toml)
  "$native" run "${force[@]}" "$level" --json --html "$work/$name.native.html" >"$work/$name.native.json"
  native_exit=$?
  in_wine run "${force[@]}" "$level" --json --html "$work/$name.windows.html" >"$work/$name.windows.json" \
    2>"$work/$name.wine.err"
  windows_exit=$?
  if [ "$native_exit" -ne 0 ] || [ "$windows_exit" -ne 0 ]; then
    echo "FAILED: $level exits $native_exit natively and $windows_exit under Wine"
    cat "$work/$name.wine.err"
    failures=$((failures + 1))
  elif same_outputs "$level" traces "timeline pages"; then
    echo "ok: $level passes with the same $(wc -l <"$work/$name.native.json")-line trace and timeline page in both builds"
  fi
done
compare_summary
