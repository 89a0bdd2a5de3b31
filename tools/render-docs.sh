#!/usr/bin/env bash
# Renders the designers' Markdown documents into HTML pages that open in any
# browser: tables, links between the pages and anchors to headings work as on
# the repository's web view. Fails when a link of a page leads nowhere, and
# when a page cannot be reached from index.md's page by following links.
# Usage: render-docs.sh OUT_DIR DOC.md... (one of them index.md; other files, e.g. pictures, are
# copied beside the pages, and a link to one elsewhere in the tree, such as
# ../sim/report/trace_lines.json, then leads to the copy)
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 OUT_DIR DOC.md..." >&2
  exit 2
fi
out=$1
shift
mkdir -p "$out"
page_template=$(dirname "$0")/../packaging/page.html

# A link from a page to a file elsewhere in the tree that is copied here.
copied=()
for doc in "$@"; do
  [[ "$doc" == *.md ]] || copied+=(-e "s#(href|src)=\"\\.\\./[^\":]*/$(basename "$doc")\"#\\1=\"$(basename "$doc")\"#g")
done

# Gives every heading the id a repository's web view gives it (lower case,
# punctuation dropped, spaces as hyphens, "-1", "-2" for repeats), points
# links at the rendered pages and puts the body into the page template.
to_page() {  # to_page TITLE < BODY
  sed -E -e 's/href="([^":#]*)\.md(#[^"]*)?"/href="\1.html\2"/g' "${copied[@]}" | awk -v title="$1" -v template="$page_template" '
    function slug(text,    s) {
      s = text
      gsub(/<[^>]*>/, "", s)
      gsub(/&amp;/, "\\&", s); gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
      s = tolower(s)
      gsub(/[^a-z0-9 _-]/, "", s)
      gsub(/ /, "-", s)
      if (s in seen) { seen[s]++; s = s "-" seen[s] } else { seen[s] = 0 }
      return s
    }
    {
      if (match($0, /^<h[1-6]>/)) {
        level = substr($0, 3, 1)
        inner = substr($0, 5, length($0) - 9)
        $0 = "<h" level " id=\"" slug(inner) "\">" inner "</h" level ">"
      }
      body = body $0 "\n"
    }
    END {
      while ((getline line < template) > 0) {
        if (line ~ /@BODY@/) { printf "%s", body } else { gsub(/@TITLE@/, title, line); print line }
      }
    }'
}

pages=()
for doc in "$@"; do
  name=$(basename "$doc")
  case "$name" in
    *.md)
      title=$(sed -n '1s/^# //p' "$doc" | sed 's/`//g; s/&/\&amp;/g; s/</\&lt;/g')
      cmark-gfm --validate-utf8 -e table -e autolink -e strikethrough -e tagfilter "$doc" | to_page "$title" \
        >"$out/${name%.md}.html"
      pages+=("$out/${name%.md}.html")
      ;;
    *) cp "$doc" "$out/$name" ;;
  esac
done

# Every local link and picture must lead to a file here and, after '#', to an
# id of that page.
broken=0
declare -A leads_to # page -> the pages it links to, space-separated
for page in "${pages[@]}"; do
  leads_to[$(basename "$page")]=
  for target in $(grep -o '\(href\|src\)="[^"]*"' "$page" | sed 's/^[a-z]*="//; s/"$//' | grep -v '^[a-z]*:' | sort -u); do
    file=${target%%#*}
    anchor=${target#"$file"}
    anchor=${anchor#\#}
    [ -n "$file" ] && file=$out/$file || file=$page
    if [ ! -f "$file" ]; then
      echo "render-docs: $(basename "$page") links to $target, which is not among the pages" >&2
      broken=1
    elif [ -n "$anchor" ] && ! grep -q " id=\"$anchor\"" "$file"; then
      echo "render-docs: $(basename "$page") links to $target, a heading that $(basename "$file") lacks" >&2
      broken=1
    fi
    [[ "$file" != *.html ]] || leads_to[$(basename "$page")]+=" $(basename "$file")"
  done
done

# Every page is reached from the index by links, so that a reader of the
# bundle finds it.
if [ -z "${leads_to[index.html]+given}" ]; then
  echo "render-docs: no index.md among the documents; it lists the pages for a reader to start from" >&2
  exit 1
fi
declare -A reached=([index.html]=1)
queue=(index.html)
while [ "${#queue[@]}" -gt 0 ]; do
  for next in ${leads_to[${queue[0]}]}; do
    if [ -z "${reached[$next]:-}" ]; then
      reached[$next]=1
      queue+=("$next")
    fi
  done
  queue=("${queue[@]:1}")
done
for page in $(printf '%s\n' "${!leads_to[@]}" | LC_ALL=C sort); do
  if [ -z "${reached[$page]:-}" ]; then
    echo "render-docs: nothing leads to $page from index.html; link it from index.md or a page that index.md leads to" >&2
    broken=1
  fi
done
exit "$broken"
