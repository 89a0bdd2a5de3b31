# Shared by the comparisons of the two builds (compare-traces.sh,
# compare-sweeps.sh): sourced after the arguments NATIVE_SIM WINDOWS_SIM
# TOLVANE_OSM are taken off the command line into native, windows and module.
# `in_wine ARGS...` runs the Windows build on the real module under Wine;
# `same_outputs LEVEL REPORTS PAGES` compares $work/NAME.native.json with
# $work/NAME.windows.json, then the .html files, saying which differ;
# `compare_summary` prints the failures and fails when there is one.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

in_wine() {
  "$top/tools/run-under-wine.sh" "$windows" --module "$module" "$@"
}

same_outputs() {
  local level=$1 reports=$2 pages=$3 name
  name=$(basename "$level" .toml)
  if ! cmp -s "$work/$name.native.json" "$work/$name.windows.json"; then
    echo "FAILED: $level: the $reports differ"
    diff "$work/$name.native.json" "$work/$name.windows.json" | head -20
  elif ! cmp -s "$work/$name.native.html" "$work/$name.windows.html"; then
    echo "FAILED: $level: the $pages differ"
    cmp "$work/$name.native.html" "$work/$name.windows.html"
  else
    return 0
  fi
  failures=$((failures + 1))
  return 1
}

compare_summary() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
