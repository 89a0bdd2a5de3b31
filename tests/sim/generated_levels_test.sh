#!/usr/bin/env bash
# Generated levels read, lint without an error and run without a fault.
# Usage: generated_levels_test.sh GENERATOR TOLVANE_SIM FIRST_SEED COUNT
set -euo pipefail
generator=$1
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t levels < <("$generator" "$3" "$4" "$work")
if ! "$sim" lint "${levels[@]}" >"$work/lint.txt"; then
  grep ': error: ' "$work/lint.txt" | head -20
  echo "FAILED: generated levels lint with errors"
  exit 1
fi
if ! "$sim" run "${levels[@]}" --quiet >"$work/run.txt" 2>/dev/null; then
  grep -B1 'FAILED\|problem' "$work/run.txt" | head -20
  echo "FAILED: generated levels do not pass"
  exit 1
fi
echo "ok: ${#levels[@]} generated levels from seed $3 lint without an error and pass"
