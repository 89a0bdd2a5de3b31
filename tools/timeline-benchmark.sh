#!/usr/bin/env bash
# Measures the timeline page of a run of about 10,000 events: a bell rope
# pulled once, whose TrapRelayRepeat tolls 5000 times, 100 ms apart (a
# "Timer" and a "TurnOn" each). Prints the page's size and, per load in
# headless Chromium, when the page was drawn after navigation began, how long
# its first drawing took, the browser's whole run, and redraws at several
# zooms (bench/timeline_bench.js, added to the page for the measuring).
# Usage: tools/timeline-benchmark.sh [LOADS]
set -euo pipefail
cd "$(dirname "$0")/.."
loads=${1:-5}
sim=build/native/sim/tolvane-sim
browser=${CHROMIUM:-chromium}
dir=build/timeline-benchmark

if [ ! -x "$sim" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j2 --target tolvane-sim
fi
mkdir -p "$dir"
cat >"$dir/relay_10k.toml" <<'LEVEL'
# 5000 tolls, 100 ms apart: about 10,000 events.
[[object]]
name = "Rope"

[[object]]
name = "Bell"

[[object]]
name = "Tolling"
scripts = ["TrapRelayRepeat"]
note = "repeat=5000;interval=100"

[[link]]
flavor = "ControlDevice"
from = "Tolling"
to = "Bell"

[[step]]
at = "1s"
send = "TurnOn"
from = "Rope"
to = "Tolling"

[[expect]]
message = "TurnOn"
from = "Tolling"
to = "Bell"
at = "1s"

[[expect]]
message = "TurnOn"
from = "Tolling"
to = "Bell"
at = "500.9s"
LEVEL

page=$dir/relay_10k.html
"$sim" run "$dir/relay_10k.toml" --quiet --html "$page" >/dev/null
tools/timeline-hook.sh "$page" bench/timeline_bench.js >"$dir/relay_10k.bench.html"
lines=$("$sim" run "$dir/relay_10k.toml" --json | wc -l)
echo "timeline-benchmark: $page: $lines JSON lines, $(stat -c %s "$page") bytes"

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
attr() { grep -o "data-$1=\"[^\"]*\"" <<<"$2" | sed 's/^[^"]*"//; s/"$//'; }
for load in $(seq "$loads"); do
  start=$(date +%s%N)
  summary=$(timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
    --window-size=1400,900 --dump-dom "file://$PWD/$dir/relay_10k.bench.html" 2>/dev/null | grep -o '<output id="summary"[^>]*>')
  wall=$((($(date +%s%N) - start) / 1000000))
  echo "load $load: drawn $(attr load-ms "$summary") ms after navigation began" \
    "(script from $(attr script-start-ms "$summary") ms, first drawing $(attr first-render-ms "$summary") ms," \
    "as $(attr drawing "$summary")); browser run ${wall} ms; redraws in ms: $(attr bench "$summary")"
done
