#!/usr/bin/env bash
# Builds the release a second time, from a copy of the tree at another path
# with a fresh build of only the two shipped files, sharing nothing with the
# first build but the compilers, and fails unless tolvane.osm, its debug file,
# tolvane-sim.exe and both zips come out byte for byte as build/release has
# them (tools/release.sh must have run).
# Usage: check-reproducible.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$top/build/win32/CMakeCache.txt")
name=tolvane-$version-win32
if [ ! -f "$top/build/release/$name.zip" ]; then
  echo "check-reproducible: build/release/$name.zip is missing; run tools/release.sh first" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane second build.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/tree

# The tree as it is, tracked files only: what a clean clone holds.
mkdir "$copy"
if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$copy"
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct)}
else
  (cd "$top" && tar --exclude=./build -cf - .) | tar -xf - -C "$copy"
fi

# No compiler cache: every object is compiled again.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
(cd "$copy" && cmake --preset win32 >/dev/null && "$copy/tools/release.sh" --reuse-build >/dev/null) || {
  echo "check-reproducible: the second build failed"
  exit 1
}

failed=0
for file in win32/tolvane.osm win32/tolvane.osm.debug win32/sim/tolvane-sim.exe release/$name.zip \
  release/$name-debug.zip; do
  if cmp "$top/build/$file" "$copy/build/$file"; then
    echo "ok: build/$file is the same in both builds ($(stat -c %s "$top/build/$file") bytes)"
  else
    echo "FAIL: build/$file differs between the two builds"
    failed=$((failed + 1))
  fi
done
echo "$failed differ"
[ "$failed" -eq 0 ]
