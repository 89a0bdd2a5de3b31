#!/usr/bin/env bash
# The designers' documents as HTML pages: headings get the ids a repository's
# web view gives them, links between pages lead to the rendered pages, and a
# link that leads nowhere fails the rendering.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
render=$top/tools/render-docs.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$top/tests/sim/checks.sh"

"$render" "$work/docs" "$top"/docs/*.md "$top"/docs/*.png "$top/sim/report/trace_lines.json" >"$work/out" 2>&1
check "the documents render with every link leading somewhere" test $? -eq 0
check "... one page each, and the picture" test -f "$work/docs/levels.html" -a -f "$work/docs/lint.html" \
  -a -f "$work/docs/scripts.html" -a -f "$work/docs/sweeps.html" -a -f "$work/docs/index.html" \
  -a -f "$work/docs/vault-timeline.png"
for page in scripts levels lint sweeps; do
  check "the index links to $page.html" grep -q "href=\"$page.html\"" "$work/docs/index.html"
done
check "a table is a table" grep -q '<table>' "$work/docs/scripts.html"
check "a page's title is its first heading" grep -qx '<title>tolvane-sim lint</title>' "$work/docs/lint.html"

mkdir "$work/src"
cat >"$work/src/a.md" <<'MD'
# Page A

## Keys

## Keys

### `[[object]]`

## What's new? (Twice_over) & more

[b](b.md) [b's end](b.md#the-end) [here](#keys-1) [web](https://example.org/x.md) [data](../data/d.json)
MD
mkdir "$work/data"
echo '{}' >"$work/data/d.json"
printf '# B\n\n## The end\n' >"$work/src/b.md"
printf '# Index\n\n[a](a.md)\n' >"$work/src/index.md"
"$render" "$work/ok" "$work/src/index.md" "$work/src/a.md" "$work/src/b.md" "$work/data/d.json" >"$work/out" 2>&1
check "a fixture with good links renders" test $? -eq 0
for id in page-a keys keys-1 object whats-new-twice_over--more; do
  check "a heading gets the id $id" grep -q "<h[1-6] id=\"$id\">" "$work/ok/a.html"
done
check "links to pages lead to the rendered pages" grep -q 'href="b.html".*href="b.html#the-end"' "$work/ok/a.html"
check "a link to a file elsewhere that is copied leads to the copy" grep -q 'href="d.json"' "$work/ok/a.html"
check "a link off the site is left as written" grep -q 'href="https://example.org/x.md"' "$work/ok/a.html"

printf '# Index\n\n[b](b.md) [c](c.md)\n' >"$work/src/index.md"
while IFS='|' read -r link says; do
  printf '# C\n\n## There\n\n[x](%s)\n' "$link" >"$work/src/c.md"
  "$render" "$work/bad" "$work/src/index.md" "$work/src/c.md" "$work/src/b.md" >"$work/out" 2>&1
  check "a link to $link fails the rendering" test $? -eq 1
  check "... and says so" grep -qF "c.html links to ${link/.md/.html}, $says" "$work/out"
done <<'CASES'
#nowhere|a heading that c.html lacks
b.md#nowhere|a heading that b.html lacks
missing.md|which is not among the pages
missing.png|which is not among the pages
CASES

# Pages that nothing reached from the index links to; the index leads to a,
# which leads to b.
printf '# Index\n\n[a](a.md)\n' >"$work/src/index.md"
printf '# E\n\n[f](f.md)\n' >"$work/src/e.md"
printf '# F\n\n[e](e.md)\n' >"$work/src/f.md"
while IFS='|' read -r pages says; do
  # shellcheck disable=SC2046,SC2086 # the table's words
  "$render" "$work/unreached" $(printf "$work/src/%s.md " $pages) >"$work/out" 2>&1
  check "rendering $pages fails" test $? -eq 1
  check "... saying: $says" grep -qxF "render-docs: $says" "$work/out"
done <<'CASES'
index a b e|nothing leads to e.html from index.html; link it from index.md or a page that index.md leads to
index a b e f|nothing leads to e.html from index.html; link it from index.md or a page that index.md leads to
index a b e f|nothing leads to f.html from index.html; link it from index.md or a page that index.md leads to
a b|no index.md among the documents; it lists the pages for a reader to start from
CASES

echo "$failures failed"
[ "$failures" -eq 0 ]
