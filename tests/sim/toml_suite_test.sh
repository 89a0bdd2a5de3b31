#!/usr/bin/env bash
# A TOML compliance suite written by others (toml-test's valid and invalid
# files, from Debian's golang-github-burntsushi-toml-dev) through
# `tolvane-sim lint` and `run`: no crash and no hang on any file, every
# invalid one refused, every error a line of its own naming its file, and
# every position inside the file (checked by the level-file fuzz target's
# replay, whose check that is). Prints how many messages are the TOML
# library's text alone.
# Usage: toml_suite_test.sh TOLVANE_SIM FUZZ_LEVEL_FILE SUITE_DIR
set -uo pipefail
sim=$1
replay=$2
suite=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"

if [ ! -d "$suite/invalid" ] || [ ! -d "$suite/valid" ]; then
  echo "no TOML suite at $suite; tools/install-deps.sh installs it"
  exit 1
fi
mapfile -t invalid < <(find "$suite/invalid" -name '*.toml' | sort)
mapfile -t valid < <(find "$suite/valid" -name '*.toml' | sort)
check "the suite has invalid files (${#invalid[@]}) and valid ones (${#valid[@]})" \
  test "${#invalid[@]}" -gt 100 -a "${#valid[@]}" -gt 50

# Several files to a run, as a designer may give them; a crash or a sanitizer
# report would end the run with an exit code of its own or words of its own.
runs() {  # runs NAME COMMAND FILE...: every file once, in one process
  local name=$1 command=$2
  shift 2
  timeout 300 "$sim" $command "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $?
}
for set in invalid valid; do
  declare -n files=$set
  for command in lint run; do
    status=$(runs "$set-$command" "$command" "${files[@]}")
    check "$command of the $set files ends, neither crashing nor hanging (exit $status)" test "$status" -le 2
    check "... with no sanitizer report" \
      test "$(grep -cE '^(==[0-9]+==|.*runtime error:)' "$work/$set-$command.err")" -eq 0
  done
done

# Every invalid file is refused by lint (an error on its stdout) and by run
# (an error on stderr, nothing run).
refused=0
for file in "${invalid[@]}"; do
  if grep -qF "$file:" "$work/invalid-lint.out" && grep -qF "$file" "$work/invalid-run.err"; then
    refused=$((refused + 1))
  else
    echo "  not refused: $file"
  fi
done
check "every invalid file is refused by lint and by run ($refused of ${#invalid[@]})" test "$refused" -eq "${#invalid[@]}"
check "run traced none of them" test "$(grep -c 'expectations held' "$work/invalid-run.out")" -eq 0
check "every error is a line naming its file" \
  test "$(grep -c ': error: ' "$work/invalid-lint.out")" -eq "$(grep -cE '^/.*\.toml(:[0-9]+:[0-9]+)?: error: ' "$work/invalid-lint.out")"

# The scan before the library reads a file refuses no valid one.
check "no valid file is refused by the scan before parsing" \
  test "$(grep -cE 'needs a name|is closed here with \}|starts no text|is never closed|is outside every text|follows a backslash' "$work/valid-lint.out")" -eq 0

"$replay" "$suite/valid" "$suite/invalid" >"$work/replay.out" 2>&1
replayed=$?
check "the level-file target finds every position inside its file, and no fault" test "$replayed" -eq 0
[ "$replayed" -eq 0 ] || tail -5 "$work/replay.out"

errors=$(grep -c ': error: ' "$work/invalid-lint.out")
# The library's texts begin in capitals ("Error while parsing ..."), ours never.
alone=$(grep -c ': error: [A-Z]' "$work/invalid-lint.out")
echo "$alone of $errors errors on the invalid files are the TOML library's text alone"
echo "$failures failed"
[ "$failures" -eq 0 ]
