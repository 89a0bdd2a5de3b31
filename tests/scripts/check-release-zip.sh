#!/usr/bin/env bash
# Checks the release zip from itself alone, as a designer gets it: unpacked
# into an empty folder whose path holds a space, inside a fresh Wine prefix
# whose only drive is C: (nothing of the build tree can be reached), it holds
# what it should, its checksums hold, and tolvane-sim.exe, with no --module,
# shows both versions and lints and runs every example level of the bundle
# (Windows line endings, paths with spaces and backslashes), each passing with
# the JSON trace the build tree's native tolvane-sim gives.
# Usage: check-release-zip.sh ZIP VERSION NATIVE_SIM
set -uo pipefail

if [ "$#" -ne 3 ] || [ ! -f "$1" ]; then
  echo "usage: $0 ZIP VERSION NATIVE_SIM" >&2
  exit 2
fi
zip=$(realpath "$1")
version=$2
native=$(realpath "$3")
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane release check.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check_values.sh"

prefix="$work/wine prefix"
folder='Levels Folder\tolvane'
bundle="$prefix/drive_c/Levels Folder/tolvane"
mkdir -p "$prefix/dosdevices" "$bundle"
ln -s ../drive_c "$prefix/dosdevices/c:"
unzip -q "$zip" -d "$bundle" || check "unzip $zip" 0 $?

examples=$(cd "$top" && ls examples/*.toml)
docs=$(cd "$top" && ls docs/*.md docs/*.png | sed 's/\.md$/.html/'; echo docs/trace_lines.json)
check "the bundle's files" \
  "$(printf '%s\n' tolvane.osm tolvane-sim.exe README.txt CHANGELOG.txt THIRD-PARTY-NOTICES.txt SHA256SUMS \
    $docs $examples | LC_ALL=C sort)" \
  "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
check "SHA256SUMS holds for every other file" "" "$(cd "$bundle" && sha256sum --quiet -c SHA256SUMS 2>&1)"
check "SHA256SUMS lists every other file" "$(unzip -Z1 "$zip" | grep -vx SHA256SUMS | LC_ALL=C sort)" \
  "$(cut -c67- "$bundle/SHA256SUMS")"
for text in README.txt CHANGELOG.txt $examples; do
  check "$text has Windows line endings" "0" "$(grep -vc $'\r$' "$bundle/$text")"
done
check "README.txt names the version" "tolvane $version for Windows" "$(head -1 "$bundle/README.txt" | tr -d '\r')"

in_wine() {  # in_wine OUT ARGS...: tolvane-sim.exe from the bundle, in the bundle's folder
  local out=$1
  shift
  (cd "$bundle" && "$top/tools/run-under-wine.sh" --prefix "$prefix" "$bundle/tolvane-sim.exe" "$@" >"$out" \
    2>"$out.err")
}

in_wine "$work/version" --version
check "tolvane-sim.exe --version exits 0" 0 $?
check "tolvane-sim.exe --version shows both versions, the module found beside it" \
  "tolvane-sim $version|tolvane.osm $version (C:\\$folder\\tolvane.osm)" \
  "$(tr -d '\r' <"$work/version" | paste -sd'|')"

mkdir -p "$work/native/examples"
for level in $examples; do
  name=$(basename "$level")
  cp "$top/$level" "$work/native/$level"
  in_wine "$work/$name.lint" lint "C:\\$folder\\examples\\$name"
  check "lint C:\\$folder\\examples\\$name passes" 0 $?
  in_wine "$work/$name.json" run "examples\\$name" --json
  check "run examples\\$name --json passes" 0 $?
  (cd "$work/native" && "$native" run "$level" --json >"$work/$name.native.json")
  check "$level passes natively" 0 $?
  # The traces name the level as each run was given it.
  check "run examples\\$name gives the native trace" "$(cat "$work/$name.native.json")" \
    "$(sed "s|\"examples\\\\\\\\$name\"|\"examples/$name\"|g" "$work/$name.json")"
done

check_summary
