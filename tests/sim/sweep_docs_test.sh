#!/usr/bin/env bash
# docs/sweeps.md shows sweeps with their output: each ```sh block of a
# `tolvane-sim sweep ...` command (perhaps piped) followed by a ```text block
# must give that output exactly, run from the top of the sources.
# Usage: sweep_docs_test.sh TOLVANE_SIM SOURCE_DIR
set -uo pipefail
sim=$1
cd "$2" || exit 1
doc=docs/sweeps.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. tests/sim/checks.sh

mkdir "$work/bin" && ln -s "$(realpath "$sim")" "$work/bin/tolvane-sim"
shown=0
command=
state=outside
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  case "$state:$line" in
    'outside:```sh') state=sh command= ;;
    sh:'```') state=after ;;
    sh:*) command=${command:+$command; }$line ;;
    'after:```text')
      state=text
      start=$line_number
      : >"$work/expected"
      ;;
    after:) ;;
    after:*) state=outside ;;
    text:'```')
      state=outside
      if [[ "$command" == "tolvane-sim sweep "* ]]; then
        shown=$((shown + 1))
        # As a designer runs it, called by its name (which the commands to
        # paste repeat), tolvane-sim being the program under test.
        PATH="$work/bin:$PATH" bash -c "$command" >"$work/actual" 2>&1
        check "$doc:$start: the output of $command" cmp -s "$work/expected" "$work/actual"
        diff "$work/expected" "$work/actual" | head -10
      fi
      ;;
    text:*) printf '%s\n' "$line" >>"$work/expected" ;;
  esac
done <"$doc"
check "$doc shows sweeps with their output ($shown)" test "$shown" -ge 3
echo "$failures failed"
[ "$failures" -eq 0 ]
