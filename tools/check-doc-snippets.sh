#!/usr/bin/env bash
# Every snippet in the documents is part of what the tests run, so the
# documents cannot drift from what the simulator does:
# - a ```toml block of README.md or docs/*.md must be found in an
#   examples/*.toml, tests/sim/lint/*.toml, tests/sim/lint/clean/*.toml or
#   tests/sim/levels/ level (its forced/ folder included);
# - a ```text block of docs/levels.md or docs/lint.md is the simulator's
#   output on the level its lines name: every line must be a line of
#   `tolvane-sim lint` (for the lint's levels), `tolvane-sim run --force`
#   (for the levels run despite their lint errors) or `tolvane-sim run`
#   (else) on it. A line naming a file that is not in the tree is a text the tests'
#   own broken levels expect, and must be in a test's source. (The sweeps
#   document's outputs are checked by tests/sim/sweep_docs_test.sh.)
# Usage: check-doc-snippets.sh TOLVANE_SIM
set -uo pipefail
sim=$(realpath "${1:?usage: check-doc-snippets.sh TOLVANE_SIM}")
cd "$(dirname "$0")/.."
failures=0
snippets=0

# The tests' sources with C++ string literals that continue on the next line
# joined, for finding a text a test expects.
test_texts=$(cat tests/sim/*.cpp tests/sim/*.sh | perl -0pe 's/"\s*\n\s*"//g')
declare -A outputs
run_once() {  # the simulator's output on a level, in outputs[LEVEL]
  if [ -z "${outputs[$1]+set}" ]; then
    case "$1" in
      tests/sim/lint/*) outputs[$1]=$("$sim" lint "$1" 2>&1) ;;
      tests/sim/levels/forced/*) outputs[$1]=$("$sim" run --force "$1" 2>&1) ;;
      *) outputs[$1]=$("$sim" run "$1" 2>&1) ;;
    esac
  fi
}

# check_text_block DOC START LINES: LINES as the output its level gives.
check_text_block() {
  local doc=$1 start=$2 text=$3 level= line path
  while IFS= read -r line; do
    path=${line%%:*}
    if [ -z "$level" ] && [[ "$path" == *.toml ]] && [ -f "$path" ]; then
      level=$path
    fi
  done <<<"$text"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    path=${line%%:*}
    if [[ "$path" == *.toml ]] && [ ! -f "$path" ]; then
      if [[ "$test_texts" != *"${line//\"/\\\"}"* ]]; then
        echo "$doc:$start: no test expects the line: $line"
        failures=$((failures + 1))
      fi
    elif [ -z "$level" ]; then
      echo "$doc:$start: this text block names no level of the tree, so nothing checks it"
      failures=$((failures + 1))
      return
    elif run_once "$level" && ! grep -qxF -- "$line" <<<"${outputs[$level]}"; then
      echo "$doc:$start: $level does not give the line: $line"
      failures=$((failures + 1))
    fi
  done <<<"$text"
}
for doc in README.md docs/*.md; do
  [ -f "$doc" ] || continue
  block=
  inside=0
  start=0
  line_number=0
  while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    if [ "$inside" -eq 0 ] && [ "$line" = '```text' ] && [[ "$doc" == docs/levels.md || "$doc" == docs/lint.md ]]; then
      inside=2
      block=
      start=$line_number
    elif [ "$inside" -eq 2 ] && [ "$line" = '```' ]; then
      inside=0
      snippets=$((snippets + 1))
      check_text_block "$doc" "$start" "$block"
    elif [ "$inside" -eq 0 ] && [ "$line" = '```toml' ]; then
      inside=1
      block=
      start=$line_number
    elif [ "$inside" -eq 1 ] && [ "$line" = '```' ]; then
      inside=0
      snippets=$((snippets + 1))
      found=0
      for example in examples/*.toml tests/sim/lint/*.toml tests/sim/lint/clean/*.toml tests/sim/levels/*.toml \
        tests/sim/levels/forced/*.toml; do
        content=$(cat "$example")
        if [[ "$content" == *"$block"* ]]; then
          found=1
          break
        fi
      done
      if [ "$found" -eq 0 ]; then
        echo "$doc:$start: this toml snippet is in no level the tests run; copy it from one, or add it to one"
        failures=$((failures + 1))
      fi
    elif [ "$inside" -ne 0 ]; then
      block+="${block:+$'\n'}$line"
    fi
  done <"$doc"
done
echo "check-doc-snippets: $snippets snippets, $failures not in what the tests run"
[ "$failures" -eq 0 ]
