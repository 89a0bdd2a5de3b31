#!/usr/bin/env bash
# The commands that docs/levels.md and docs/lint.md show in their ```sh
# blocks run as written: each line, its comment aside, from a folder that
# holds the tree's examples/ and tests/, with tolvane-sim on PATH. The
# documents' placeholders stand for levels of the tree: LEVEL.toml and A.toml
# for the vault, B.toml for another example, miswired.toml for a level with
# a lint error. A command passes when it exits 0 or 1 (a finding or a failed
# expectation), not 2 (it could not run: a missing option, a wrong file).
# Usage: doc_commands_test.sh TOLVANE_SIM SOURCE_DIR
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"
sim=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
ln -s "$sim" "$work/bin/tolvane-sim"
ln -s "$source_dir/examples" "$work/examples"
ln -s "$source_dir/tests" "$work/tests"
cp "$source_dir/examples/vault.toml" "$work/LEVEL.toml"
cp "$source_dir/examples/vault.toml" "$work/A.toml"
cp "$source_dir/examples/blood_sword.toml" "$work/B.toml"
cp "$source_dir/tests/sim/levels/forced/randomness_without_targets.toml" "$work/miswired.toml"

runs_as_written() {  # runs_as_written COMMAND
  (cd "$work" && PATH="$work/bin:$PATH" bash -c "$1" >/dev/null 2>"$work/stderr")
  local status=$?
  [ "$status" -le 1 ] || { cat "$work/stderr"; false; }
}

shown=0
for doc in docs/levels.md docs/lint.md; do
  in_block=0
  while IFS= read -r line; do
    case "$in_block:$line" in
      '0:```sh') in_block=1 ;;
      '1:```') in_block=0 ;;
      1:*)
        command=${line%%#*}
        check "$doc: $command" runs_as_written "$command"
        shown=$((shown + 1))
        ;;
    esac
  done <"$source_dir/$doc"
done
check "the documents show commands ($shown)" test "$shown" -ge 10
echo "$failures failed"
[ "$failures" -eq 0 ]
