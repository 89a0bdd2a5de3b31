#!/usr/bin/env bash
# Every level snippet in the documents is part of a level that the tests run
# (an example, or one of the lint's levels), so the documents cannot drift
# from what the simulator does. Fails for a ```toml block of README.md or
# docs/*.md found in no examples/*.toml, tests/sim/lint/*.toml or
# tests/sim/lint/clean/*.toml.
set -uo pipefail
cd "$(dirname "$0")/.."
failures=0
snippets=0
for doc in README.md docs/*.md; do
  [ -f "$doc" ] || continue
  block=
  inside=0
  start=0
  line_number=0
  while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    if [ "$inside" -eq 0 ] && [ "$line" = '```toml' ]; then
      inside=1
      block=
      start=$line_number
    elif [ "$inside" -eq 1 ] && [ "$line" = '```' ]; then
      inside=0
      snippets=$((snippets + 1))
      found=0
      for example in examples/*.toml tests/sim/lint/*.toml tests/sim/lint/clean/*.toml; do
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
    elif [ "$inside" -eq 1 ]; then
      block+="${block:+$'\n'}$line"
    fi
  done <"$doc"
done
echo "check-doc-snippets: $snippets snippets, $failures not in a level the tests run"
[ "$failures" -eq 0 ]
