#!/usr/bin/env bash
# The sweep's page (sweep --html) in a real browser. For the example levels
# with random scripts, and the vault, the page must embed exactly the
# document --json prints; headless Chromium opens it, and what it draws must
# agree with that document: a section per expectation, its hold count, one
# bar per histogram bin whose drawn height gives its count, the receivers'
# counts, the rates' verdicts and the failing seeds' commands.
# Usage: sweep_html_test.sh TOLVANE_SIM EXAMPLES_DIR   (CHROMIUM overrides the browser)
set -uo pipefail
sim=$1
examples=$2
browser=${CHROMIUM:-chromium}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$(dirname "$0")/checks.sh"
same() {  # same WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1 ($(echo "$3" | tr '\n' ' ' | cut -c1-80))"
  else
    echo "FAILED: $1: the JSON says $(echo "$2" | tr '\n' ' '), the page $(echo "$3" | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}

if ! command -v "$browser" >/dev/null; then
  echo "FAILED: no $browser to open the pages with; run tools/install-deps.sh"
  exit 1
fi

# The page's DOM once its script has run, up to the embedded report.
dump() {  # dump PAGE
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --window-size=1400,900 --dump-dom "file://$1" 2>>"$work/browser.err" |
    sed '/<script type="application\/json" id="tolvane-sweep">/,$d'
}
# The report the page embeds, as it was before "<" was written \u003c.
embedded() {
  sed -n '/^<script type="application\/json" id="tolvane-sweep">$/,/^<\/script>$/p' "$1" | sed '1d;$d' |
    sed 's/\\u003c/</g'
}
# Numbers of the JSON report (as `--json` indents it) inside one kind of array.
counts_in() {  # counts_in ARRAY JSON
  awk -v array="\"$1\": \\\\[" '$0 ~ array { inside = 1 } inside && /"(runs|arrivals)":/ { gsub(/[^0-9]/, ""); print }
    inside && /^ *\],?$/ { inside = 0 }' "$2"
}
summary() { grep -o "<output id=\"summary\"[^>]*>" "$2" | grep -o "data-$1=\"[^\"]*\"" | sed 's/^[^"]*"//; s/"$//'; }
texts() { grep -o "<span class=\"$1\">[^<]*</span>" "$2" | sed 's/<[^>]*>//g'; }

for name in vault trap_randomness trap_random_timer tolvane_objective patrol_picker; do
  level=$examples/$name.toml
  json=$work/$name.json
  page=$work/$name.html
  dom=$work/$name.dom
  "$sim" sweep "$level" --runs 200 --jobs 2 --json >"$json" 2>/dev/null
  "$sim" sweep "$level" --runs 200 --jobs 2 --html "$page" >/dev/null 2>&1
  check "$name: the page embeds exactly the --json report" cmp -s <(embedded "$page") "$json"
  dump "$page" >"$dom"
  check "$name: the page's script ran in the browser" test "$(summary ready "$dom")" = 1
  same "$name: a section per expectation" "$(grep -c '^      "line": ' "$json")" \
    "$(grep -o '<section class="\(held\|failed\)"' "$dom" | wc -l | tr -d ' ')"
  same "$name: hold counts" "$(grep '^      "held": ' "$json" | grep -o '[0-9]*')" \
    "$(grep -o 'held in [0-9]* of' "$dom" | grep -o '[0-9]*')"
  same "$name: histogram bars" "$(counts_in histogram "$json")" "$(texts count "$dom")"
  bars=$(summary bars "$dom")
  check "$name: each of the $bars bars is drawn as tall as its count" \
    test "${bars:-0}" -gt 0 -a "$bars" = "$(summary bars-ok "$dom")"
  same "$name: receivers" "$(counts_in counts "$json")" "$(texts rcount "$dom")"
  same "$name: failing seeds' commands" "$(grep -o '"command": "[^"]*"' "$json" | sed 's/^"command": "//; s/"$//')" \
    "$(grep -o '<code class="command">[^<]*</code>' "$dom" | sed 's/<[^>]*>//g')"
  same "$name: rates' verdicts" "$(grep -A6 '"expected_rate"' "$json" | grep -o '"passed": [a-z]*' | sed 's/.* //')" \
    "$(grep -o '<div class="expected-rate">rate [^:]*: [a-zA-Z]*' "$dom" | sed 's/.*: //; s/FAILED/false/; s/passed/true/')"
  verdict=$(grep -q '^  "passed": true' "$json" && echo passed || echo failed)
  check "$name: the header says it $verdict" grep -q "<p id=\"verdict\" class=\"$verdict\">" "$dom"
done

if [ "$failures" -ne 0 ] && [ -s "$work/browser.err" ]; then
  echo "-- the browser said (last lines):"
  tail -5 "$work/browser.err"
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
