#!/usr/bin/env bash
# The Windows build ends its lines with "\n" on standard error as on standard
# output, as the native build does: a level's warnings (stderr) and its
# trace (stdout) under Wine hold no "\r".
# Usage: line_endings_test.sh WINDOWS_SIM TOLVANE_OSM LEVEL_WITH_A_WARNING
set -uo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$here/../sim/checks.sh"

"$here/../../tools/run-under-wine.sh" "$1" --module "$2" run "$3" --quiet >"$work/out" 2>"$work/err"
check "the level runs under Wine" test $? -eq 0
check "its warning is on standard error" grep -q ': warning: ' "$work/err"
check "... whose lines end in \\n alone" test "$(grep -c $'\r' "$work/err")" -eq 0
check "... as standard output's do" test "$(grep -c $'\r' "$work/out")" -eq 0
echo "$failures failed"
[ "$failures" -eq 0 ]
