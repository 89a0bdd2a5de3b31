#!/usr/bin/env bash
# Chains of relays nested deeper than the game allows: 2000 posts arrive whole
# and the run says where the game would have cut them; 20,000 posts stop at the
# simulator's limit with the line that says so; the lint warns of the first. The text trace indents no
# deeper than its cap. Given the Windows build and tolvane.osm too, both runs
# go through the real DLL under Wine and must give the native JSON traces
# byte for byte (one Wine run for both levels).
# Usage: deep_chains_test.sh NATIVE_SIM [WINDOWS_SIM TOLVANE_OSM]
set -uo pipefail
sim=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

"$here/chain_level.sh" 2000 >chain-2000.toml
"$here/chain_level.sh" 20000 >chain-20000.toml

"$sim" lint chain-2000.toml >lint.txt 2>&1
grep -qxF "chain-2000.toml:8:8: warning: \"TurnOn\" passed on at Post1 goes 2000 relays deep inside one delivery, down to Beacon; the game, by an estimate, refuses relays nested deeper than about 1638 (its main thread's stack of 1 MB, less the 256 KB the module keeps free, at the 480 bytes a nested delivery takes in the module and a small test engine; the game engine's own frames make it fewer), and prints \"Relays begun by #ID nested too deeply for the stack left, not delivered: TurnOn\"; break the chain with a TrapRandomTimer, which relays after the delivery [relay-deeper-than-game]" \
  lint.txt ||
  fail "the lint does not warn of the chain of 2000: $(cat lint.txt)"
"$sim" run chain-2000.toml >short.txt 2>/dev/null || fail "the chain of 2000 does not pass: $(tail -3 short.txt)"
grep -qF -- "note: relays nested 2000 deep at 1s, from Post1 #2 down to Beacon #2002; the game, by an estimate," \
  short.txt || fail "the run of 2000 does not say where the game would cut: $(grep note short.txt)"
widest=$(awk '{ if (length($0) > w) w = length($0) } END { print w }' <(grep -v '^note: ' short.txt))
[ "$widest" -le 160 ] || fail "a line of the trace of 2000 is $widest characters wide"
grep -qF '  [2001] Post2000 #2001 -> Beacon #2002: TurnOn (0)' short.txt ||
  fail "the deepest line does not show its depth"

if "$sim" run chain-20000.toml --quiet >long.txt 2>/dev/null; then
  fail "the chain of 20,000 passes"
fi
grep -qxF "problem: the run stopped: relays nested 10000 deep, as deep as the simulator lets them: Post10001 #10002 -> \
Post10002 #10003: TurnOn was not delivered, nor anything after it" long.txt ||
  fail "the chain of 20,000 does not stop at the simulator's limit: $(head -3 long.txt)"
grep -q 'nested too deeply for the stack left' long.txt && fail "the module refused a relay for want of stack"

if [ "$#" -ge 3 ]; then
  "$sim" run chain-2000.toml chain-20000.toml --json >native.json 2>/dev/null
  "$here/../../tools/run-under-wine.sh" "$2" --module "$3" run chain-2000.toml chain-20000.toml --json \
    >windows.json 2>wine.err
  if ! cmp -s native.json windows.json; then
    fail "the traces differ natively and through the real DLL: $(diff native.json windows.json | head -5 | cut -c1-300)"
    tail -5 wine.err
  elif [ "$(grep -c '"kind":"message"' native.json)" -lt 14000 ]; then
    fail "the traces hold too few messages"
  fi
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
