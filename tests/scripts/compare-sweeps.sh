#!/usr/bin/env bash
# Sweeps each level natively and through the real tolvane.osm under Wine, and
# fails unless both JSON reports and both pages (--html) are byte for byte
# the same, but for the program each build's commands to paste name: each
# the program as it was called, the Windows build its .exe with the --module
# it was given, without which a pasted command would not repeat the run.
# Natively the runs
# go to three workers; under Wine each level is one launch, its runs in that
# process, except the first level, whose runs go to two workers
# (tolvane-sim.exe starting itself twice): one launch per worker, never one
# per run.
# Usage: compare-sweeps.sh NATIVE_SIM WINDOWS_SIM TOLVANE_OSM RUNS [--runs N] [--exit E] LEVEL...
#   --runs N  sweeps the levels after it with N runs each instead of RUNS
#   --exit E  the next level's sweep must exit E (0 passed, 1 failed) in both
set -uo pipefail
native=$1
windows=$2
module=$3
runs=$4
shift 4
. "$(dirname "$0")/two_builds.sh"

# The reports with their commands' program written as one, for comparing.
one_program() {  # one_program FILE
  sed -i 's/"command": "[^ ]*\( --module [^ ]*\)\? run /"command": "tolvane-sim run /' "$1"
}

jobs=2
expected_exit=
while [ "$#" -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2; continue ;;
    --exit) expected_exit=$2; shift 2; continue ;;
  esac
  level=$1
  shift
  name=$(basename "$level" .toml)
  "$native" sweep "$level" --runs "$runs" --jobs 3 --json --html "$work/$name.native.html" >"$work/$name.native.json"
  native_exit=$?
  in_wine sweep "$level" --runs "$runs" --jobs "$jobs" --json --html "$work/$name.windows.html" \
    >"$work/$name.windows.json" 2>"$work/$name.wine.err"
  windows_exit=$?
  named=$(grep -c "\"command\": \"[^ ]*tolvane-sim\\.exe --module $module run " "$work/$name.windows.json")
  commands=$(grep -c '"command": ' "$work/$name.windows.json")
  if [ "$native_exit" -gt 1 ] || [ "$windows_exit" -ne "$native_exit" ]; then
    echo "FAILED: $level exits $native_exit natively and $windows_exit under Wine (--jobs $jobs)"
    cat "$work/$name.wine.err"
    failures=$((failures + 1))
  elif [ -n "$expected_exit" ] && [ "$native_exit" -ne "$expected_exit" ]; then
    echo "FAILED: $level: $runs runs exit $native_exit in both builds, not $expected_exit"
    failures=$((failures + 1))
  elif [ "$named" -ne "$commands" ]; then
    echo "FAILED: $level: $((commands - named)) of the $commands commands under Wine do not name tolvane-sim.exe and its --module"
    failures=$((failures + 1))
  elif for file in "$work/$name".{native,windows}.{json,html}; do one_program "$file"; done &&
    same_outputs "$level" "reports (--jobs $jobs under Wine)" "sweep pages"; then
    echo "ok: $level: $runs runs give the same report and page in both builds (exit $native_exit, --jobs $jobs under Wine)"
  fi
  jobs=1
  expected_exit=
done
compare_summary
