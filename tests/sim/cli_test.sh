#!/usr/bin/env bash
# The command line as designers use it: exit codes 0, 1 and 2, failures that
# say when the message did arrive, and faulty files refused before any run.
# Usage: cli_test.sh TOLVANE_SIM EXAMPLES_DIR VERSION (the one the build shows)
set -uo pipefail
sim=$1
examples=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"

"$sim" run "$examples/vault.toml" >"$work/out" 2>"$work/err"
check "the vault example passes" test $? -eq 0
check "its trace shows the relay to the door" grep -q 'VaultTimer #3 -> VaultDoor #4: TurnOn' "$work/out"

"$sim" run "$examples/tolvane_objective.toml" >"$work/out" 2>"$work/err"
check "past a minute the trace writes minutes and the rest apart" \
  grep -qx '     1min 30s  engine -> Beacon #1: Timer "ItsComingToMe" (0)' "$work/out"

sed 's/"600ms", "2100ms"/"3s", "4s"/' "$examples/vault.toml" >"$work/late.toml"
"$sim" run "$work/late.toml" --quiet >"$work/out" 2>"$work/err"
check "a window the door misses exits 1" test $? -eq 1
check "the failure says when the TurnOn did arrive" \
  grep -qx "$work/late.toml:36:1: FAILED: \"TurnOn\" from VaultTimer to VaultDoor within 3s..4s; it arrived at 1.867s instead" "$work/out"

printf '[[object]]\nname = "Lever"\nscritps = ["TrapRandomTimer"]\n' >"$work/broken.toml"
"$sim" run "$work/broken.toml" >"$work/out" 2>"$work/err"
check "a faulty level exits 2" test $? -eq 2
check "nothing runs for it" test ! -s "$work/out"
check "its fault is one compiler-style line" \
  grep -qx "$work/broken.toml:3:1: error: unknown key \"scritps\" in \[\[object\]\]; did you mean \"scripts\"?" "$work/err"

"$sim" run "$examples/vault.toml" --until soon >"$work/out" 2>"$work/err"
check "a bad --until exits 2" test $? -eq 2

"$sim" run "$examples/vault.toml" --json >"$work/out" 2>"$work/err"
check "--json writes one JSON object per line" test "$(grep -cv '^{.*}$' "$work/out")" -eq 0

"$sim" run "$examples/vault.toml" --html "$work/vault.html" >"$work/out" 2>"$work/err"
check "--html writes the page" test $? -eq 0 -a -s "$work/vault.html"
check "... and the trace is printed as without it" grep -q 'VaultTimer #3 -> VaultDoor #4: TurnOn' "$work/out"

"$sim" run "$examples/vault.toml" --html "$work/no/such/folder/vault.html" >"$work/out" 2>"$work/err"
check "an --html path that cannot be written exits 2" test $? -eq 2
check "nothing runs for it" test ! -s "$work/out"

"$sim" scripts >"$work/out" 2>"$work/err"
check "scripts lists the ten scripts" test "$(grep -cE '^(TrapRandomness|TrapRandomTimer|TrapRelayRepeat|UnlinkOnContained|DoorFrobInert|TrapDisarmPlayer|TolvaneObjective|TrapRenderFlash|BloodSword|TolvaneValidator)$' "$work/out")" -eq 10

lint_levels="$examples/../tests/sim/lint"
"$sim" lint "$examples/vault.toml" >"$work/out" 2>"$work/err"
check "lint passes the vault example with nothing to say" test $? -eq 0 -a ! -s "$work/out"
"$sim" lint "$lint_levels/relay-cycle.toml" >"$work/out" 2>"$work/err"
check "lint exits 1 on an error" test $? -eq 1
check "the error names its rule" grep -q 'error: .*Chooser -> Switchboard -> Chooser.*\[relay-cycle\]$' "$work/out"
"$sim" lint "$lint_levels/relay-without-targets.toml" >"$work/out" 2>"$work/err"
check "lint exits 0 on a warning" test $? -eq 0
"$sim" lint --werror "$lint_levels/relay-without-targets.toml" >"$work/out" 2>"$work/err"
check "lint --werror exits 1 on a warning" test $? -eq 1
"$sim" lint --json "$lint_levels/validator-unselectable-data.toml" >"$work/out" 2>"$work/err"
check "lint --json writes one JSON object per finding" test "$(grep -c '^{.*"rule":"validator-unselectable-data".*}$' "$work/out")" -eq 3
"$sim" run "$lint_levels/relay-cycle.toml" >"$work/out" 2>"$work/err"
check "run refuses a level with a lint error, exit 2" test $? -eq 2 -a ! -s "$work/out"
check "and says why on stderr" grep -q '\[relay-cycle\]$' "$work/err"
"$sim" run "$lint_levels/relay-without-targets.toml" >"$work/out" 2>"$work/err"
check "run goes on after a lint warning" test $? -eq 0 -a -s "$work/out"
check "the warning is on stderr" grep -q '\[relay-without-targets\]$' "$work/err"

# --force runs a level despite its lint errors, which are printed first; a
# level that cannot be read still stops, with or without it.
forced="$examples/../tests/sim/levels/forced/randomness_without_targets.toml"
"$sim" run --force "$forced" >"$work/out" 2>"$work/err"
check "run --force runs a level with a lint error, and it passes" test $? -eq 0
check "the lint's error is still printed" grep -q ': error: .*\[randomness-without-targets\]$' "$work/err"
check "the trace shows the module's debug line" grep -q 'debug: TrapRandomness #2: Exception caught' "$work/out"
"$sim" sweep --force "$forced" --runs 4 --jobs 2 >"$work/out" 2>"$work/err"
check "sweep --force runs it too, in workers, and it passes" test $? -eq 0 -a -s "$work/out"
sed 's/count = 2/count = 3/' "$forced" >"$work/forced.toml"
"$sim" sweep --force "$work/forced.toml" --runs 2 >"$work/out" 2>"$work/err"
check "a forced sweep's seeds to paste say --force" grep -q "^    $sim run $work/forced.toml --seed 1 --force$" "$work/out"
"$sim" run --force "$work/broken.toml" >"$work/out" 2>"$work/err"
check "run --force still refuses a level with an unknown key, exit 2" test $? -eq 2 -a ! -s "$work/out"
printf '[[object]]\nname = "Lever"\nscripts = ["TrapRandomTimer"]\n[[link]]\nflavor = "ControlDevice"\nfrom = "Lever"\nto = "Lamp"\n' >"$work/unknown-name.toml"
"$sim" run --force "$work/unknown-name.toml" >"$work/out" 2>"$work/err"
check "and one with an unknown name" test $? -eq 2 -a ! -s "$work/out"
printf '[[object]\nname = "Lever"\n' >"$work/not-toml.toml"
"$sim" run --force "$work/not-toml.toml" >"$work/out" 2>"$work/err"
check "and one that is not TOML" test $? -eq 2 -a ! -s "$work/out"

# A relay that tolls every millisecond stops at the run's budget of engine
# calls, with a line that says so, rather than running on for an hour.
runaway="$examples/../tests/sim/runaway/relay_repeat_without_end.toml"
"$sim" run "$runaway" --quiet --max-engine-calls 20000 >"$work/out" 2>"$work/err"
check "a run past its budget of engine calls exits 1" test $? -eq 1
check "... and says it stopped and how to raise the budget" grep -qx 'problem: the run stopped: the module made more than 20000 engine calls, as a timer or relay repeating without end does; raise --max-engine-calls if the level needs more' "$work/out"
check "... and when" grep -q '^0 of 0 expectations held; 1 problems in the run; the run stopped at 3s, before its end at 60min' "$work/out"
"$sim" sweep "$runaway" --runs 3 --jobs 2 --max-engine-calls 20000 >"$work/out" 2>"$work/err"
check "in a sweep it is a faulty run, exit 1" test $? -eq 1
check "... each with its command to paste, with the sweep's budget" \
  test "$(grep -cE "^    $sim run .*relay_repeat_without_end.toml --seed [123] --max-engine-calls 20000$" "$work/out")" -eq 3
check "... and the verdict puts it down to the faults" grep -q '^FAILED: the engine saw faults in 3 runs, listed above' "$work/out"

# A report that cannot be written, to a full disk, is said on stderr: exit 2.
for command in "run $examples/vault.toml" "run --json $examples/vault.toml" "lint $lint_levels/relay-cycle.toml" \
  "sweep $examples/vault.toml --runs 3 --jobs 1" "scripts"; do
  $sim $command >/dev/full 2>"$work/err"
  check "$command to a full disk exits 2" test $? -eq 2
  check "... saying so in one line" test "$(grep -c 'the report could not be written to standard output' "$work/err")" -eq 1
done

"$sim" --version >"$work/out" 2>"$work/err"
check "--version exits 0" test $? -eq 0
check "--version shows the build's version of tolvane-sim, then of the linked module" \
  test "$(paste -sd'|' "$work/out")" = "tolvane-sim $version|tolvane.osm $version, linked into this program"
"$sim" --module tolvane.osm --version >"$work/out" 2>"$work/err"
check "--version with a --module this build cannot load exits 2" test $? -eq 2

# Levels written on Windows: every example run and every lint level linted
# with "\r\n" line endings, from a folder with a space, gives the same exit
# and the same output, byte for byte, as with "\n".
mkdir -p "$work/lf" "$work/with space"
windows_endings() {  # windows_endings COMMAND LEVEL
  local name lf crlf
  name=$(basename "$2")
  cp "$2" "$work/lf/$name"
  sed 's/$/\r/' "$2" >"$work/with space/$name"
  (cd "$work/lf" && "$sim" $1 "$name" >"$work/lf.out" 2>&1)
  lf=$?
  (cd "$work/with space" && "$sim" $1 "$name" >"$work/crlf.out" 2>&1)
  crlf=$?
  check "$1 $name: the same exit ($lf) with Windows line endings" test "$lf" -eq "$crlf"
  check "... and the same output" cmp -s "$work/lf.out" "$work/crlf.out"
}
for level in "$examples"/*.toml; do
  windows_endings "run --json" "$level"
done
for level in "$lint_levels"/*.toml; do
  windows_endings lint "$level"
done

# Several levels at once, as compilers take several files: one report each,
# under a line naming it, and the worst exit code.
"$sim" run --quiet "$examples/vault.toml" "$work/late.toml" >"$work/out" 2>"$work/err"
check "two levels, one failing, exit 1" test $? -eq 1
check "each is reported under its name" \
  test "$(grep -xcE "== ($examples/vault.toml|$work/late.toml)" "$work/out")" -eq 2
check "... with its own result" test "$(grep -c 'expectations held' "$work/out")" -eq 2
"$sim" run --quiet "$work/broken.toml" "$examples/vault.toml" >"$work/out" 2>"$work/err"
check "a faulty level among others exits 2" test $? -eq 2
check "the others still run" grep -qx "== $examples/vault.toml" "$work/out"
check "... and pass" grep -q '^[0-9]* of [0-9]* expectations held; the run ended' "$work/out"
"$sim" run --json "$examples/vault.toml" "$examples/vault.toml" >"$work/out" 2>"$work/err"
check "--json names each level in a JSON line" \
  test "$(grep -cxF "{\"level\":\"$examples/vault.toml\"}" "$work/out")" -eq 2 -a "$(grep -cv '^{.*}$' "$work/out")" -eq 0
"$sim" run "$examples/vault.toml" "$examples/vault.toml" --html "$work/two.html" >"$work/out" 2>"$work/err"
check "--html with two levels exits 2" test $? -eq 2 -a ! -s "$work/out"
"$sim" lint "$examples/vault.toml" "$lint_levels/relay-without-targets.toml" >"$work/out" 2>"$work/err"
check "lint of two levels, one with a warning, exits 0" test $? -eq 0
check "... and names both" test "$(grep -c '^== ' "$work/out")" -eq 2
"$sim" lint "$lint_levels/relay-cycle.toml" "$examples/vault.toml" >"$work/out" 2>"$work/err"
check "lint of two levels, one with an error, exits 1" test $? -eq 1

echo "$failures failed"
[ "$failures" -eq 0 ]
