#!/usr/bin/env bash
# Builds the fuzz preset and runs the four fuzz targets side by side for
# SECONDS each (default 60), each on top of its seed corpus (fuzz/corpus, and
# for level files also the levels of examples/ and tests/sim/) and of what earlier
# runs found (build/fuzz/corpus). Fails when a target finds an
# input that crashes, leaks, hangs or makes the module answer wrongly; the
# input is kept in build/fuzz/artifacts and the target's log in build/fuzz/logs.
# Beside them, when the native and the Windows builds are there, 5 generated
# levels a second, from a seed of the time of day, run natively and through
# the real tolvane.osm under Wine and must give the same traces
# (tests/scripts/compare-generated.sh; its log is build/fuzz/logs/generated.log).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(design_note link_data message_sequence level_file)
# A sequence takes at most 64 steps of at most 7 bytes: longer inputs would
# only be slower. A level of 16 KB holds a hundred objects; longer seeds are
# cut there.
declare -A max_len=([design_note]=4096 [link_data]=4096 [message_sequence]=512 [level_file]=16384)
declare -A seeds=([design_note]=fuzz/corpus/design_note [link_data]=fuzz/corpus/link_data
  [message_sequence]=fuzz/corpus/message_sequence
  [level_file]="fuzz/corpus/level_file examples tests/sim/levels tests/sim/lint tests/sim/pages")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
mkdir -p build/fuzz/artifacts build/fuzz/logs

run() {
  local target=$1
  mkdir -p "build/fuzz/corpus/$target"
  local seed_dirs
  read -ra seed_dirs <<<"${seeds[$target]}"
  # A single input slower than -timeout is a hang; libFuzzer reports it as a crash.
  "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$target-" "build/fuzz/corpus/$target" "${seed_dirs[@]}" \
    >"build/fuzz/logs/$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
done

generator=build/native/tests/sim/level_generator
native_sim=build/native/sim/tolvane-sim
windows_sim=build/win32/sim/tolvane-sim.exe
module=build/win32/tolvane.osm
compared=0
if [ -x "$generator" ] && [ -x "$native_sim" ] && [ -f "$windows_sim" ] && [ -f "$module" ]; then
  # Five seeds a second of the clock: later runs take seeds of their own.
  tests/scripts/compare-generated.sh "$generator" "$native_sim" "$windows_sim" "$module" "$(($(date +%s) * 5 % 4000000000))" \
    "$((seconds * 5))" >build/fuzz/logs/generated.log 2>&1 &
  compared=$!
else
  echo "fuzz: generated levels not compared: build the native and win32 presets first"
fi
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=build/fuzz/logs/$target.log
  if wait "${pids[$i]}"; then
    echo "fuzz: $target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" | sed "s/^/fuzz: $target: /"
  else
    status=1
    echo "fuzz: $target FAILED; the end of $log:"
    tail -n 60 "$log"
  fi
done
if [ "$compared" -ne 0 ]; then
  if wait "$compared"; then
    grep -E '^(generated|ok:)' build/fuzz/logs/generated.log | sed 's/^/fuzz: generated levels: /'
  else
    status=1
    echo "fuzz: generated levels FAILED; the end of build/fuzz/logs/generated.log:"
    tail -n 60 build/fuzz/logs/generated.log
  fi
fi
exit "$status"
