#!/usr/bin/env bash
# tolvane-sim sweep on every example level: the report is byte for byte the
# same whatever --jobs, its first run is the run `run` makes, the seeds it
# lists as failing are commands that fail, and the exit codes.
# Usage: sweep_cli_test.sh TOLVANE_SIM EXAMPLES_DIR
set -uo pipefail
sim=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"
runs=200
same_outcome() {  # same_outcome REPORT EXIT OTHER_REPORT OTHER_EXIT
  cmp -s "$1" "$3" && [ "$2" -eq "$4" ]
}

for level in "$examples"/*.toml; do
  name=$(basename "$level" .toml)
  "$sim" sweep "$level" --runs "$runs" --jobs 1 --json >"$work/$name.1.json"
  exit1=$?
  check "$name: one job reports $runs runs (exit $exit1)" grep -q "^  \"runs\": $runs,$" "$work/$name.1.json"
  for jobs in 2 3; do
    "$sim" sweep "$level" --runs "$runs" --jobs "$jobs" --json >"$work/$name.$jobs.json"
    exit_jobs=$?
    check "$name: --jobs $jobs gives the same report and exit code as one job" \
      same_outcome "$work/$name.1.json" "$exit1" "$work/$name.$jobs.json" "$exit_jobs"
    [ "$exit_jobs" -eq "$exit1" ] || echo "  exit $exit_jobs with --jobs $jobs, $exit1 with one"
  done
  # Each example holds with its own seed, which is the sweep's first (a
  # rate is no matter for one run: each expectation held in it).
  "$sim" sweep "$level" --runs 1 --json >"$work/$name.first.json"
  check "$name: the sweep's first run is the level's own, which passes" \
    test "$(grep -c '^      "failed": 0,$' "$work/$name.first.json")" -eq "$(grep -c '^      "line": ' "$work/$name.first.json")"
done

# The chooser's expectations hold for its own seed only: commands for the
# failing seeds are listed, and each fails when pasted.
chooser=$examples/trap_randomness.toml
"$sim" sweep "$chooser" --runs 200 >"$work/chooser.txt"
check "a sweep in which an expectation fails exits 1" test $? -eq 1
check "the report says it failed" grep -q '^FAILED: not every expectation held in every run$' "$work/chooser.txt"
check "the receivers of the chooser's first \"TurnOn\" are counted" \
  grep -qE '^  the first "TurnOn" from Chooser went to: LampA #[0-9]+ in [0-9]+ \([0-9.]+%\), LampB' "$work/chooser.txt"
# The commands name the program as it was called.
commands=$(grep -E "^    $sim run $chooser --seed [0-9]+$" "$work/chooser.txt" | sed "s|^ *$sim ||" | sort -u)
check "failing seeds are listed as commands" test -n "$commands"
while IFS= read -r command; do
  # shellcheck disable=SC2086 # the command's words, as a designer pastes them
  "$sim" $command --quiet >/dev/null 2>&1
  check "pasted, it fails: tolvane-sim $command" test $? -eq 1
done <<<"$commands"
# A run that holds in the sweep holds alone: seed 3 is the level's own.
"$sim" sweep "$chooser" --runs 1 --first-seed 3 --json | grep -q '"passed": true'
check "the level's own seed holds in a sweep of one run from it" test $? -eq 0

held=$(grep -o 'held in [0-9]* of 200 runs' "$work/chooser.txt" | head -1 | grep -o '[0-9]*' | head -1)
"$sim" sweep "$chooser" --runs 200 --min-rate 0.01 >/dev/null
check "--min-rate low enough passes (exit 0)" test $? -eq 0
"$sim" sweep "$chooser" --runs 200 --min-rate 100% >/dev/null
check "--min-rate 100% fails as without it (exit 1)" test $? -eq 1
check "the first expectation held in some but not all runs ($held)" test "${held:-0}" -gt 0 -a "${held:-0}" -lt 200

"$sim" sweep "$examples/vault.toml" --runs 200 --jobs 2 >"$work/vault.txt"
check "the vault opens in its window with every seed (exit 0)" test $? -eq 0
check "... its times are given as percentiles" \
  grep -qE '^  first happened in 200 runs: min [0-9.]+m?s, 5% [0-9.]+m?s, median [0-9.]+m?s, 95% [0-9.]+m?s, max [0-9.]+m?s$' \
  "$work/vault.txt"
bars=$(grep -A12 '^  runs per 200ms:$' "$work/vault.txt" | grep -E '^ +[0-9.]+m?s \|#* *\| [0-9]+$')
check "... and drawn as a histogram of 200ms bars from 600ms to 2s" \
  test "$(echo "$bars" | head -1 | grep -o '^ *[0-9.]*m\?s')" = "    600ms" -a "$(echo "$bars" | wc -l)" -eq 8
check "... which count every run" test "$(echo "$bars" | awk '{ n += $NF } END { print n }')" -eq 200
check "... and the report says it passed" grep -q '^passed: every expectation held in every run$' "$work/vault.txt"

"$sim" sweep "$work/missing.toml" --runs 5 >/dev/null 2>&1
check "a level that cannot be read exits 2" test $? -eq 2
for bad in "--runs 5 --min-rate 1.5" "--runs 5 --min-rate ninety" "--runs 0" "--runs 4294967295" \
  "--first-seed 4294967295 --runs 2"; do
  # shellcheck disable=SC2086 # the options and their values
  "$sim" sweep "$chooser" $bad >/dev/null 2>"$work/bad.err"
  status=$?
  check "sweep $bad exits 2 and says why: $(head -1 "$work/bad.err")" test "$status" -eq 2 -a -s "$work/bad.err"
done

# Seeds are 32-bit: a sweep up to the last seed names its seeds as they are.
"$sim" sweep "$chooser" --runs 6 --first-seed 4294967290 >"$work/last.txt"
check "a sweep up to the last seed says so in its header" \
  grep -qx "$chooser: 6 runs, seeds 4294967290 to 4294967295" "$work/last.txt"
check "... and its commands to paste name its seeds" \
  test "$(grep -cE "^    $sim run .* --seed 42949672(9[0-5])$" "$work/last.txt")" -eq "$(grep -c "^    $sim run" "$work/last.txt")"

# Workers under faults, on a level whose runs each take seconds: one killed
# is named with its signal and seeds, and the runs that ended are reported,
# marked incomplete; killing the sweep itself ends its workers.
runaway="$examples/../tests/sim/runaway/relay_repeat_without_end.toml"
workers_of() {  # workers_of PID: its children, once it has two
  local children
  for _ in $(seq 100); do
    children=$(pgrep -P "$1" | tr '\n' ' ')
    [ "$(echo "$children" | wc -w)" -eq 2 ] && break
    sleep 0.1
  done
  echo "$children"
}
ended() {  # ended PID...: each is gone or a zombie, within five seconds
  local pid
  for _ in $(seq 50); do
    for pid in "$@"; do
      case $(ps -o stat= -p "$pid" 2>/dev/null) in "" | Z*) ;; *) continue 2 ;; esac
    done
    return 0
  done
  return 1
}
"$sim" sweep "$runaway" --runs 4 --jobs 2 >"$work/killed.txt" 2>"$work/killed.err" &
sweep=$!
read -r first _ <<<"$(workers_of "$sweep")"
kill -9 "$first"
wait "$sweep"
check "a sweep whose worker was killed exits 2" test $? -eq 2
check "... naming the worker, its signal and its seeds" \
  grep -qE '^tolvane-sim: worker 1 of 2 \(seeds 1 to 2\) was killed by signal 9 \(Killed\) after 0 of its 2 runs$' "$work/killed.err"
check "... and reporting the runs that ended" grep -qx "$runaway: 2 of 4 runs, seeds 1 to 4" "$work/killed.txt"
check "... marked incomplete" grep -qx 'INCOMPLETE: 2 of 4 runs ended, as reported above; the others were not run' "$work/killed.txt"
"$sim" sweep "$runaway" --runs 20 --jobs 2 >/dev/null 2>&1 &
sweep=$!
read -r -a workers <<<"$(workers_of "$sweep")"
kill -9 "$sweep"
wait "$sweep" 2>/dev/null
check "the killed sweep had its two workers" test "${#workers[@]}" -eq 2
check "the workers of a killed sweep end with it" ended "${workers[@]}"
kill -9 "${workers[@]}" 2>/dev/null

# A rate: the fair picker's first patrol goes to PostB in about a third of
# the runs, within 30% to 37% at 3000 runs, and not within 45% to 55%.
picker=$examples/patrol_picker.toml
unfair=$examples/../tests/sim/levels/patrol_picker_unfair.toml
"$sim" sweep "$picker" --runs 3000 >"$work/picker.txt"
check "a rate the interval lies within passes (exit 0)" test $? -eq 0
check "... and the report says so for that expectation" \
  grep -qx '  rate 30% to 37%: passed, the interval lies within it' "$work/picker.txt"
check "... and in the verdict" grep -qx 'passed: every expectation held in every run or at its rate' "$work/picker.txt"
"$sim" sweep "$unfair" --runs 3000 --json >"$work/unfair.json"
check "a rate the interval is not within fails (exit 1)" test $? -eq 1
check "... its JSON gives the range and the verdict" \
  grep -qzE '"expected_rate": \{\s*"within": \[\s*0.45,\s*0.55\s*\],\s*"passed": false\s*\}' "$work/unfair.json"
"$sim" sweep "$unfair" --runs 3000 >"$work/unfair.txt"
check "... its text names the interval that is not within it" \
  grep -qxE '  rate 45% to 55%: FAILED, the interval 3[0-9.]+% to 3[0-9.]+% is not within it' "$work/unfair.txt"
check "... as does the verdict" grep -qx 'FAILED: not every expectation held in every run or at its rate' "$work/unfair.txt"
sed 's/^rate = .*/rate = "33%"/' "$unfair" >"$work/one_share.toml"
"$sim" sweep "$work/one_share.toml" --runs 3000 >"$work/one_share.txt"
check "one share the interval holds passes" test $? -eq 0
check "... and says the interval holds it" grep -qx '  rate 33%: passed, the interval holds it' "$work/one_share.txt"

# `run` ignores a rate: the same trace and verdicts without it.
mkdir -p "$work/with" "$work/without"
cp "$picker" "$work/with/picker.toml"
sed 's/^rate = .*/# (no rate)/' "$picker" >"$work/without/picker.toml"
(cd "$work/with" && "$sim" run picker.toml) >"$work/with.txt"
with_exit=$?
(cd "$work/without" && "$sim" run picker.toml) >"$work/without.txt"
check "run gives the same trace and exit with a rate as without ($with_exit)" \
  same_outcome "$work/with.txt" "$with_exit" "$work/without.txt" $?

# A count: how many times in each run, and every arrival's receiver.
check "a count is given per run" grep -qE '^  counted in each run: min 0, 5% 0, median [0-9], 95% [0-9], max 4$' \
  "$work/picker.txt"
counted=$(grep -A6 '^  runs per count:$' "$work/picker.txt" | grep -E '^    [0-4] \|#* *\| [0-9]+$')
check "... drawn one bar per count, 0 to 4" test "$(echo "$counted" | awk '{ print $1 }' | paste -sd' ')" = "0 1 2 3 4"
check "... which count every run" test "$(echo "$counted" | awk '{ n += $NF } END { print n }')" -eq 3000
arrivals=$(grep '^  every "TurnOn" from Picker, 12000 in all, went to: ' "$work/picker.txt")
check "every one of the 4 x 3000 patrols' posts is counted" \
  test "$(echo "$arrivals" | grep -oE '#[0-9]+ [0-9]+' | awk '{ n += $2 } END { print n }')" -eq 12000
check "... and the first patrol's too, without a count" \
  grep -qE '^  the first "TurnOn" from Picker went to: PostA #2 in [0-9]+ ' "$work/picker.txt"
# Both expectations are about one event: its times are shown once.
check "an event's times are shown once" test "$(grep -c '^  runs per 1s:$' "$work/picker.txt")" -eq 1
check "... the other expectation about it refers to them" grep -qx '  first happened: as for :66:1 above' "$work/picker.txt"

# The commands to paste name the program as it was called.
mkdir -p "$work/bin"
ln -s "$sim" "$work/bin/tolvane-sim"
(cd "$work" && PATH="$work/bin:$PATH" tolvane-sim sweep "$unfair" --runs 4 --jobs 2) >"$work/called.txt"
check "called by its name, the commands say tolvane-sim" grep -qxF "    tolvane-sim run $unfair --seed 2" "$work/called.txt"
(cd "$work" && bin/tolvane-sim sweep "$unfair" --runs 4 --jobs 2) >"$work/called.txt"
check "called by a path, the commands give that path" grep -qxF "    bin/tolvane-sim run $unfair --seed 2" "$work/called.txt"

echo "$failures failed"
[ "$failures" -eq 0 ]
