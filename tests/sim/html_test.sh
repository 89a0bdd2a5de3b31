#!/usr/bin/env bash
# The timeline page (--html) in a real browser. For each example level the
# page must embed exactly the lines --json prints; headless Chromium opens it
# (with timeline_selftest.js added, which hovers every mark and tries the
# message filter) and
# the marks in its DOM must agree with the JSON trace: one arrow per message,
# one bar per timer, one cross per cancelled timer, one green or red mark per
# expectation, a lane for every object that sends or receives a message, a
# band across all lanes per "Sim" and save and reload; folded by name or by
# archetype, the same messages, effects and links summed into fewer lanes; "failed
# only" leaves the failed expectations. A level whose expectation fails shows
# it red, with the text output's account; expectations' labels are one form
# and keep apart what differs.
# Usage: html_test.sh TOLVANE_SIM EXAMPLES_DIR   (CHROMIUM overrides the browser)
set -uo pipefail
sim=$1
examples=$2
browser=${CHROMIUM:-chromium}
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"
same() {  # same WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1 ($3)"
  else
    echo "FAILED: $1: the JSON says $2, the page $3"
    failures=$((failures + 1))
  fi
}

if ! command -v "$browser" >/dev/null; then
  echo "FAILED: no $browser to open the pages with; run tools/install-deps.sh"
  exit 1
fi

# The page's DOM once its script has run, as Chromium writes it out, up to
# the embedded data and the script (whose text would count as marks).
dump() {  # dump PAGE [FRAGMENT [WIDTH]]
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --window-size="${3:-1400},900" --dump-dom "file://$1${2:+#$2}" 2>>"$work/browser.err" |
    sed '/<script type="application\/json" id="tolvane-level">/,$d'
}
# Lines of the JSON trace of one kind; the fields come in a fixed order.
kind_count() { grep -c "^{\"t\":[0-9]*,\"depth\":[0-9]*,\"kind\":\"$1\"" "$2"; }
expect_count() { grep -c "^{\"t\":[0-9]*,\"depth\":0,\"kind\":\"expect\".*,\"held\":$1,\"account\":" "$2"; }
# Drawn marks: elements whose class starts so.
dom_count() { grep -o "class=\"$1[\" ]" "$2" | wc -l | tr -d ' '; }
# The messages that bundles of a class hold, added up.
bundled() { grep -o "class=\"$1\" data-g=\"[0-9]*\" data-count=\"[0-9]*\"" "$2" | grep -o '[0-9]*"$' | tr -d '"' |
  awk '{n += $1} END {print n + 0}'; }
# Messages drawn: arrows, those summed in folded lanes and those in the
# engine's bundles, each with their count.
drawn_messages() {
  echo $(($(dom_count m-msg "$1") - $(grep -o 'class="m-msg[a-z ]* summed"' "$1" | wc -l) + $(bundled 'm-msg summed' "$1") +
    $(bundled 'm-msg engine summed' "$1") + $(bundled m-engine "$1")))
}
effect_count() {
  grep -c '^{"t":[0-9]*,"depth":[0-9]*,"kind":"\(property\|metaproperty\|door\|sound\|sounds_stopped\|camera\|flash\|particles\)"' "$1"
}
# The engine's "BeginScript" and "Sim" of one moment make one bundle.
engine_moments() {
  grep -o '^{"t":[0-9]*,"depth":[0-9]*,"kind":"message","from":"[^"]*","from_id":0,"to":"[^"]*","to_id":-\{0,1\}[0-9]*,"name":"\(BeginScript\|Sim\)"' "$1" |
    sed 's/^{"t":\([0-9]*\),.*/\1/' | sort -u | wc -l | tr -d ' '
}
# Effects on one lane at one moment, two or more: "BUNDLES EFFECTS" in them.
effect_bundles() {
  grep -o '^{"t":[0-9]*,"depth":[0-9]*,"kind":"\(property\|metaproperty\|door\|sound\|sounds_stopped\|camera\|flash\|particles\)","from":"[^"]*","from_id":-\{0,1\}[0-9]*,"to":"[^"]*","to_id":-\{0,1\}[0-9]*' "$1" |
    sed 's/^{"t":\([0-9]*\),.*"to_id":\(-\{0,1\}[0-9]*\)$/\1|\2/' | sort | uniq -c |
    awk '$1 >= 2 {g++; n += $1} END {print g + 0, n + 0}'
}
summary() { grep -o "<output id=\"summary\"[^>]*>" "$2" | grep -o "data-$1=\"[^\"]*\"" | sed 's/^[^"]*"//; s/"$//'; }
# The JSON lines the page embeds, as they were before "<" was written \u003c.
embedded() {
  sed -n '/^<script type="application\/json" id="tolvane-trace">\[$/,/^\]<\/script>$/p' "$1" | sed '1d;$d' |
    sed 's/,$//; s/\\u003c/</g'
}

# Every kind of line that --json prints (sim/report/trace_lines.json, the trace's
# contract) has its place among the page's kinds of marks.
source=$(dirname "$tools")
while read -r kind; do
  # The summary's lines are no marks: the outcomes, the timers still pending
  # (whose bars already run on to the end) and the result.
  case $kind in expect | pending_timer | result) continue ;; esac
  check "the page sorts the trace's \"$kind\" lines among its kinds of marks" \
    grep -q "^  $kind: '" "$source/sim/report/html/data.js"
done < <(sed -n '/^  "kinds": {$/,/^  },\{0,1\}$/p' "$source/sim/report/trace_lines.json" | grep -o '^    "[a-z_]*"' | tr -d ' "')

for level in "$examples"/*.toml "$(dirname "$0")"/pages/*.toml; do
  name=$(basename "$level" .toml)
  json=$work/$name.json
  page=$work/$name.html
  dom=$work/$name.dom
  "$sim" run "$level" --json >"$json" 2>/dev/null
  "$sim" run "$level" --html "$page" >/dev/null 2>&1
  check "$name: the page embeds exactly the --json lines" cmp -s <(embedded "$page") "$json"
  "$tools/timeline-hook.sh" "$page" "$(dirname "$0")/timeline_selftest.js" >"$work/$name.selftest.html"
  dump "$work/$name.selftest.html" >"$dom"
  check "$name: the page's script ran in the browser" test "$(summary ready "$dom")" = 1
  check "$name: every mark is drawn, none as density" test "$(summary drawing "$dom")" = marks
  same "$name: messages, as arrows or in the engine's bundles" "$(kind_count message "$json")" "$(drawn_messages "$dom")"
  same "$name: one bundle of the engine's \"BeginScript\" and \"Sim\" per moment" "$(engine_moments "$json")" \
    "$(dom_count m-engine "$dom")"
  same "$name: effect bundles and the effects in them" "$(effect_bundles "$json")" \
    "$(dom_count m-fx-group "$dom") $(bundled m-fx-group "$dom")"
  same "$name: timers" "$(kind_count timer_scheduled "$json")" "$(dom_count m-timer "$dom")"
  same "$name: cancelled timers" "$(kind_count timer_cancelled "$json")" "$(dom_count m-cancel "$dom")"
  same "$name: expectations that held" "$(expect_count true "$json")" "$(dom_count 'm-exp held' "$dom")"
  same "$name: failed expectations" "$(expect_count false "$json")" "$(dom_count 'm-exp failed' "$dom")"
  same "$name: the page's own count of messages" "$(kind_count message "$json")" "$(summary messages "$dom")"
  checked=$(summary hover-checked "$dom")
  check "$name: hovering each of the $checked marks shows its details" \
    test "${checked:-0}" -gt 0 -a "$checked" = "$(summary hover-ok "$dom")"
  check "$name: hiding a message name hides its arrows, $(summary filter-hidden "$dom")" \
    test "$(summary filter-ok "$dom")" = 1
  check "$name: the wheel zooms, shift+wheel and a drag pan (zoomed, wheel-panned, dragged: $(summary gestures "$dom"))" \
    test "$(summary gestures "$dom")" = 111
  if [ "$(engine_moments "$json")" -gt 0 ]; then
    check "$name: a click opens the engine's bundle into its arrows, Escape folds it" test "$(summary open-ok "$dom")" = 1
  fi
  reloads=$(grep -c '^{"t":[0-9]*,"depth":0,"kind":"step",.*"name":"save_reload"' "$json")
  bands=$(($(engine_moments "$json") + reloads))
  same "$name: bands across all lanes, each \"BeginScript\" and \"Sim\" moment's and each reload's" "$bands $bands" \
    "$(summary bands "$dom")"
  same "$name: bands of a save and reload" "$reloads" "$(summary reload-bands "$dom")"
  check "$name: expectations' labels are one form and keep apart what differs ($(summary labels "$dom"))" \
    test "$(summary labels-ok "$dom")" = 1
  wrong=$(summary lane-labels-wrong "$dom")
  check "$name: labels of marks cut short keep where they part from their neighbours ($(summary lane-labels "$dom"))${wrong:+; not: $wrong}" \
    test -n "$(summary lane-labels "$dom")" -a -z "$wrong"
  check "$name: no label is only a line number" test "$(grep -c '>\(✓\|✗\) \(line \)\{0,1\}[0-9]*</text>' "$dom")" = 0
  same "$name: failed only: no expectation that held, every one that failed" "0,$(expect_count false "$json")" \
    "$(summary failed-only "$dom")"
  for by in prefix archetype; do
    read -r rows groups messages effects links drawing <<<"$(summary fold-$by "$dom")"
    same "$name: folded by $by into $rows lanes ($groups groups): messages, summed" "$(kind_count message "$json")" "$messages"
    same "$name: folded by $by: effects, summed" "$(effect_count "$json")" "$effects"
    same "$name: folded by $by: links made and destroyed, summed" \
      "$(($(kind_count link_created "$json") + $(kind_count link_destroyed "$json")))" "$links"
    same "$name: folded by $by: a link mark per kind, flavor, moment and two rows" \
      "$(summary fold-$by-links-expected "$dom")" "$(summary fold-$by-links "$dom")"
    check "$name: folded by $by: every lane in one row, a row per lane when all are opened, drawn as $drawing" \
      test "$(summary fold-$by-ok "$dom")" = 1 -a "$drawing" = marks
  done
  check "$name: the axis's $(summary ticks "$dom") ticks stand on moments where something happened" \
    test "$(summary ticks-ok "$dom")" = 1 -a "$(summary ticks "$dom")" -gt 0
  # Times past a minute in the details are written as the text output
  # writes them ("1min 30s", not "90s"); the text trace's lines are the
  # events in the order of the JSON lines, each after its time.
  late=$(summary hover-late "$dom")
  if [ -n "$late" ]; then
    "$sim" run "$level" >"$work/$name.txt" 2>/dev/null
    wrong=
    while IFS='=' read -r index shown; do
      written=$(sed -n "$((index + 1))p" "$work/$name.txt" | cut -c1-13 | sed 's/^ *//')
      [ "$written" = "$shown" ] || wrong+=" event $index shows \"$shown\" for \"$written\";"
    done < <(tr ';' '\n' <<<"$late")
    check "$name: details write the $(tr ';' '\n' <<<"$late" | wc -l | tr -d ' ') times past a minute as the text trace does${wrong:+;$wrong}" \
      test -z "$wrong"
  fi
  missing=
  while IFS= read -r object; do
    grep -qF "<tspan class=\"lane-name\">$object</tspan>" "$dom" || missing+=" $object"
  done < <(grep -o '"kind":"message","from":"[^"]*","from_id":[0-9]*,"to":"[^"]*"' "$json" |
    sed 's/.*"from":"\([^"]*\)".*"to":"\([^"]*\)"/\1\n\2/' | grep -v '^$' | sort -u)
  check "$name: a lane for each object that sends or receives${missing:+; none for$missing}" test -z "$missing"
done

# Designers' pages carry d3-zoom and what it needs, each with its licence,
# and neither the self-test nor the benchmark.
page=$work/vault.html
for library in d3-dispatch d3-selection d3-drag d3-color d3-interpolate d3-ease d3-timer d3-transition d3-zoom; do
  check "the page carries $library with its licence" grep -qF "/* $library, under this licence:" "$page"
done
check "the page carries no self-test" test "$(grep -c 'hover-checked' "$page")" = 0
check "the page carries no benchmark" test "$(grep -c 'data-bench' "$page")" = 0

# Expectation boxes say what they expect, whole where there is room.
while IFS='|' read -r name what; do
  check "$name: an expectation box says $what" grep -qF ">$what</text>" "$work/$name.dom"
done <<'LABELS'
vault|✓ "TurnOn" from VaultTimer to VaultDoor
great_hall|✓ Shelf1 has metaproperty FrobInert
great_hall|✓ "TurnOn" from KitchenRelay to KitchenBell
LABELS

# The museum, narrow: the four labels of the laser grids over the whole run
# keep the part that tells them apart; folded, its rooms are groups by name
# and its kinds groups by archetype; "failed only" keeps the lanes the
# failed expectation names.
dump "$work/museum.selftest.html" "" 560 >"$work/museum-narrow.dom"
for grid in North East South West; do
  check "museum, narrow: the label of the grid $grid keeps its \"to\"" \
    grep -qF ">✓ …to LaserGrid$grid</text>" "$work/museum-narrow.dom"
done
while IFS='|' read -r by counts; do
  same "museum: folded by $by, lanes and groups" "$counts" \
    "$(summary "fold-$by" "$work/museum.dom" | cut -d' ' -f1-2)"
done <<'FOLDS'
prefix|10 7
archetype|18 5
FOLDS
for by in prefix archetype; do
  same "museum: folded by $by, a click opens the daggers' summed links, Escape sums them again" 1 \
    "$(summary "fold-$by-links-open" "$work/museum.dom")"
done
same "museum: failed only, the lanes" "engine,VaultAlarm,VaultSiren" "$(summary failed-lanes "$work/museum.dom")"
check "museum: failed only can be chosen where something failed" grep -qF '<input type="checkbox" id="failed-only">' "$work/museum.dom"
check "vault: ... and not where everything held" grep -qF '<input type="checkbox" id="failed-only" disabled="">' "$work/vault.dom"
dump "$work/museum.selftest.html" "fold=prefix&open=EastWing" >"$work/museum-folded.dom"
check "museum: an opened group has a header that folds it" \
  grep -qF '<tspan class="lane-name">▾ EastWing…</tspan><tspan class="lane-id" dx="6">5 lanes</tspan>' "$work/museum-folded.dom"
check "museum: a group within it is folded, with its count" \
  grep -qF '<tspan class="lane-name">▸ EastWingCase…</tspan></text><text class="lane-sub" x="32" y="' "$work/museum-folded.dom"
check "museum, folded: hovering each of the $(summary hover-checked "$work/museum-folded.dom") marks, the summed ones too, shows its details" \
  test "$(summary hover-checked "$work/museum-folded.dom")" = "$(summary hover-ok "$work/museum-folded.dom")"
wrong=$(summary lane-labels-wrong "$work/museum-folded.dom")
check "museum, folded: labels of marks cut short keep where they part, and summed ones their count${wrong:+; not: $wrong}" \
  test -n "$(summary lane-labels "$work/museum-folded.dom")" -a -z "$wrong"
# Effects of one moment on one row, summed: the east cases' at 0s, 1.5s and
# 3s, the west wing's at 0s, 2s and 3.5s (its door's among them), the sword's
# at 3.5s and 3.8s.
same "museum: the effects on a folded group at one moment are one mark" 8 "$(dom_count m-fx-group "$work/museum-folded.dom")"

# The tree of 4,371 lanes, folded: four rows, a row per wing when opened,
# every message drawn, summed, none as density. Without a fold in its
# address, a level of more lanes than a page shows unfolded opens folded by
# name; #fold=none opens it a lane per object, as many as the JSON names,
# drawn as density.
"$(dirname "$0")/pages/tree-level.sh" >"$work/tree.toml"
"$sim" run "$work/tree.toml" --json >"$work/tree.json" 2>/dev/null
"$sim" run "$work/tree.toml" --html "$work/tree.html" >/dev/null 2>&1
"$tools/timeline-hook.sh" "$work/tree.html" "$(dirname "$0")/timeline_selftest.js" >"$work/tree.selftest.html"
while IFS='|' read -r name fragment rows; do
  dom=$work/tree-$name.dom
  dump "$work/tree.selftest.html" "$fragment" >"$dom"
  view=${fragment:-no fold in the address}
  check "tree, $view: the page's script ran" test "$(summary ready "$dom")" = 1
  same "tree, $view: lanes" "$rows" "$(summary lanes "$dom")"
  same "tree, $view: messages, summed" "$(kind_count message "$work/tree.json")" "$(drawn_messages "$dom")"
  same "tree, $view: drawn as" marks "$(summary drawing "$dom")"
  check "tree, $view: hovering each of the $(summary hover-checked "$dom") marks shows its details" \
    test "$(summary hover-checked "$dom")" -gt 0 -a "$(summary hover-checked "$dom")" = "$(summary hover-ok "$dom")"
  wrong=$(summary lane-labels-wrong "$dom")
  check "tree, $view: labels of marks cut short keep where they part from their neighbours${wrong:+; not: $wrong}" \
    test -n "$(summary lane-labels "$dom")" -a -z "$wrong"
done <<'TREE'
by-name||4
wings|fold=prefix&open=Wing|20
wing3|fold=prefix&open=Wing,Wing3|22
by-archetype|fold=archetype|6
TREE
tree_lanes=$(grep -v '"kind":"\(expect\|pending_timer\|result\)"' "$work/tree.json" |
  grep -o '"\(from\|to\)_id":-\{0,1\}[0-9]*' | sed 's/.*://' | sort -u | wc -l | tr -d ' ')
dump "$work/tree.html" fold=none >"$work/tree-unfolded.dom"
same "tree, fold=none: lanes, drawn as" "$tree_lanes density" \
  "$(summary lanes "$work/tree-unfolded.dom") $(summary drawing "$work/tree-unfolded.dom")"
check "tree: the opened group of wings says how many lanes it holds" \
  grep -qF '<tspan class="lane-name">▾ Wing…</tspan><tspan class="lane-id" dx="6">4,368 lanes</tspan>' "$work/tree-wings.dom"
check "tree: ... and each wing folded says so too" \
  grep -qF '<tspan class="lane-name">▸ Wing3…</tspan></text><text class="lane-sub" x="32" y="' "$work/tree-wings.dom"
# The objective's rolls every 30 s after its 35 minutes: times past a
# minute that are not whole minutes are among those the details show.
check "tolvane_objective: hovering an event at 1min 30s says so" grep -qF '=1min 30s;' <<<"$(summary hover-late "$work/tolvane_objective.dom");"

# A failing expectation is red, with the account the text output gives.
sed 's/"600ms", "2100ms"/"3s", "4s"/' "$examples/vault.toml" >"$work/late.toml"
"$sim" run "$work/late.toml" --html "$work/late.html" >/dev/null 2>&1
check "a failing level still writes its page, and exits 1" test $? -eq 1 -a -s "$work/late.html"
dump "$work/late.html" >"$work/late.dom"
same "late: failed expectation marks" 1 "$(dom_count 'm-exp failed' "$work/late.dom")"
same "late: expectation marks that held" 0 "$(dom_count 'm-exp held' "$work/late.dom")"
same "late: the failed mark's colour is red" "rgb(214, 45, 45)" "$(summary failed-color "$work/late.dom")"
check "late: the page gives the failure's account as the text output does" grep -qF \
  "<li class=\"failed\"" "$work/late.dom"
check "late: ... that is: $work/late.toml:36:1: FAILED: ... it arrived at 1.867s instead" grep -qF \
  "$work/late.toml:36:1: <span class=\"verdict\">FAILED</span>: \"TurnOn\" from VaultTimer to VaultDoor within 3s..4s; it arrived at 1.867s instead" \
  "$work/late.dom"
check "late: the red box says what was expected" grep -qF '>✗ "TurnOn" from VaultTimer to VaultDoor</text>' "$work/late.dom"
check "late: the header says the run failed" grep -q '<p id="verdict" class="failed"><b>FAILED</b>' "$work/late.dom"

if [ "$failures" -ne 0 ] && [ -s "$work/browser.err" ]; then
  echo "-- the browser said (last lines):"
  tail -5 "$work/browser.err"
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
