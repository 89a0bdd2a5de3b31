#!/usr/bin/env bash
# Prints a timeline page with a script added after the page's own, for the
# tests' self-test and the benchmark, which designers' pages do not carry.
# Usage: tools/timeline-hook.sh PAGE.html HOOK.js > OUT.html
set -euo pipefail
page=$1
hook=$2
grep -qx '</body>' "$page" || { echo "timeline-hook: $page has no line </body>" >&2; exit 1; }
sed '/^<\/body>$/,$d' "$page"
printf '<script>\n'
cat "$hook"
printf '</script>\n'
sed -n '/^<\/body>$/,$p' "$page"
