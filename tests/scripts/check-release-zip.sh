#!/usr/bin/env bash
# Checks a release archive from itself alone, as a designer gets it: the
# Windows zip unpacked into an empty folder whose path holds a space, inside a
# fresh Wine prefix whose only drive is C: (nothing of the build tree can be
# reached), or the Linux tarball unpacked into a folder whose path holds a
# space. It holds what it should, its checksums hold, its README.txt lists
# every command of tolvane-sim with the page that explains it, and the
# bundled tolvane-sim (with no --module) shows the versions, runs each
# command README.txt shows as written, and lints and runs every example level
# of the bundle (paths with spaces; on Windows, line endings and backslashes
# too), each passing with the JSON trace the build tree's native tolvane-sim
# gives.
# Usage: check-release-zip.sh [--without-examples] ARCHIVE VERSION NATIVE_SIM
#   ARCHIVE is tolvane-VERSION-win32.zip or tolvane-VERSION-linux-x86_64.tar.gz
#   --without-examples leaves out the lint and run of every example level,
#                      for an archive whose programs another check ran them on
set -uo pipefail

examples_too=1
if [ "${1:-}" = --without-examples ]; then
  examples_too=0
  shift
fi
if [ "$#" -ne 3 ] || [ ! -f "$1" ]; then
  echo "usage: $0 [--without-examples] ARCHIVE VERSION NATIVE_SIM" >&2
  exit 2
fi
archive=$(realpath "$1")
version=$2
native=$(realpath "$3")
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane release check.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check_values.sh"

examples=$(cd "$top" && ls examples/*.toml)
docs=$(cd "$top" && ls docs/*.md docs/*.png | sed 's/\.md$/.html/'; echo docs/trace_lines.json)
texts="README.txt CHANGELOG.txt $examples"
case "$archive" in
  *-win32.zip)
    prefix="$work/wine prefix"
    folder='Levels Folder\tolvane'
    bundle="$prefix/drive_c/Levels Folder/tolvane"
    mkdir -p "$prefix/dosdevices" "$bundle"
    ln -s ../drive_c "$prefix/dosdevices/c:"
    unzip -q "$archive" -d "$bundle" || check "unzip $archive" 0 $?
    programs="tolvane.osm tolvane-sim.exe"
    listing=$(unzip -Z1 "$archive")
    title="tolvane $version for Windows"
    sim=tolvane-sim.exe
    bundled() {  # bundled OUT ARGS...: tolvane-sim.exe from the bundle, in the bundle's folder
      local out=$1
      shift
      (cd "$bundle" && "$top/tools/run-under-wine.sh" --prefix "$prefix" "$bundle/tolvane-sim.exe" "$@" >"$out" \
        2>"$out.err")
    }
    versions="tolvane-sim $version|tolvane.osm $version (C:\\$folder\\tolvane.osm)"
    absolute() { echo "C:\\$folder\\$1" | tr / '\\'; }
    relative() { tr / '\\' <<<"$1"; }
    for text in $texts; do
      check "$text has Windows line endings" "0" "$(grep -vc $'\r$' "$bundle/$text")"
    done
    ;;
  *-linux-x86_64.tar.gz)
    name=$(basename "$archive" .tar.gz)
    bundle="$work/Levels Folder/$name"
    mkdir -p "$work/Levels Folder"
    tar -xzf "$archive" -C "$work/Levels Folder" || check "tar -xzf $archive" 0 $?
    programs=tolvane-sim
    check "the tarball holds one folder, $name" "$name/" "$(tar -tzf "$archive" | head -1)"
    listing=$(tar -tzf "$archive" | grep -v '/$' | sed "s|^$name/||")
    title="tolvane $version for Linux (x86-64)"
    sim=./tolvane-sim
    bundled() {  # bundled OUT ARGS...: the bundle's tolvane-sim, in the bundle's folder
      local out=$1
      shift
      (cd "$bundle" && ./tolvane-sim "$@" >"$out" 2>"$out.err")
    }
    versions="tolvane-sim $version|tolvane.osm $version, linked into this program"
    absolute() { echo "$bundle/$1"; }
    relative() { echo "$1"; }
    check "tolvane-sim is executable" yes "$([ -x "$bundle/tolvane-sim" ] && echo yes)"
    for text in $texts; do
      check "$text has Linux line endings" "0" "$(grep -c $'\r' "$bundle/$text")"
    done
    ;;
  *)
    echo "check-release-zip: $archive is neither a -win32.zip nor a -linux-x86_64.tar.gz" >&2
    exit 2
    ;;
esac

# shellcheck disable=SC2086 # lists of names
check "the bundle's files" \
  "$(printf '%s\n' $programs README.txt CHANGELOG.txt THIRD-PARTY-NOTICES.txt SHA256SUMS $docs $examples |
    LC_ALL=C sort)" "$(LC_ALL=C sort <<<"$listing")"
check "SHA256SUMS holds for every other file" "" "$(cd "$bundle" && sha256sum --quiet -c SHA256SUMS 2>&1)"
check "SHA256SUMS lists every other file" "$(grep -vx SHA256SUMS <<<"$listing" | LC_ALL=C sort)" \
  "$(cut -c67- "$bundle/SHA256SUMS")"
readme=$(tr -d '\r' <"$bundle/README.txt")
check "README.txt names the version" "$title" "$(head -1 <<<"$readme")"

# Every command of tolvane-sim has its line in README.txt, naming a page of
# the bundle that explains it.
commands=$("$native" --help | sed -n '/^Subcommands:/,$s/^  \([a-z]*\) .*/\1/p')
for command in $commands; do
  page=$(sed -n "s/^  $command .* \(docs[\\/][a-z_]*\.html\)$/\1/p" <<<"$readme" | tr '\\' /)
  check "README.txt has a line for $command, with its page" yes \
    "$([ -n "$page" ] && [ -f "$bundle/$page" ] && echo yes)"
done

bundled "$work/version" --version
check "$sim --version exits 0" 0 $?
check "$sim --version shows both versions" "$versions" "$(tr -d '\r' <"$work/version" | paste -sd'|')"

# Each command README.txt shows, as written (its words as the shell splits
# them), in the bundle's folder.
shown=0
while read -r -a words; do
  shown=$((shown + 1))
  bundled "$work/shown" "${words[@]:1}" </dev/null
  check "${words[*]}, as README.txt shows it, exits 0" 0 $?
done < <(grep "^  $sim " <<<"$readme")
check "README.txt shows commands to try" yes "$([ "$shown" -ge 4 ] && echo yes)"

mkdir -p "$work/native/examples"
[ "$examples_too" -eq 1 ] || examples=
for level in $examples; do
  name=$(basename "$level")
  cp "$top/$level" "$work/native/$level"
  bundled "$work/$name.lint" lint "$(absolute "$level")"
  check "lint $(absolute "$level") passes" 0 $?
  bundled "$work/$name.json" run "$(relative "$level")" --json
  check "run $(relative "$level") --json passes" 0 $?
  (cd "$work/native" && "$native" run "$level" --json >"$work/$name.native.json")
  check "$level passes natively" 0 $?
  # The traces name the level as each run was given it.
  check "run $(relative "$level") gives the native trace" "$(cat "$work/$name.native.json")" \
    "$(sed "s|\"examples\\\\\\\\$name\"|\"examples/$name\"|g" "$work/$name.json")"
done

check_summary
