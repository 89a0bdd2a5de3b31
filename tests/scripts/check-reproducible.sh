#!/usr/bin/env bash
# Builds the release a second time, from a copy of the tree at another path,
# sharing nothing with the first build but the compilers, and fails unless
# tolvane.osm, its debug file, both tolvane-sim programs and every archive
# come out byte for byte as build/ has them (tools/release.sh must have run).
# The second build is told the first one's version and date, as a build of
# the same commit from a source archive would be.
# Usage: check-reproducible.sh [COPY]
#   COPY  a copy of the tracked files that tests/scripts/check-release-without-git.sh
#         built: only what the version and date change is built again.
#         Without it a new copy is built from scratch.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^TOLVANE_BUILD_VERSION:INTERNAL=//p' "$top/build/win32/CMakeCache.txt")
name=tolvane-$version
if [ ! -f "$top/build/release/$name-win32.zip" ]; then
  echo "check-reproducible: build/release/$name-win32.zip is missing; run tools/release.sh first" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane second build.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$(realpath -m "${1:-$work/tree}")

if [ ! -d "$copy" ]; then
  # The tree as it is, tracked files only: what a clean clone holds.
  mkdir "$copy"
  if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$copy"
  else
    (cd "$top" && tar --exclude=./build -cf - .) | tar -xf - -C "$copy"
  fi
fi
SOURCE_DATE_EPOCH=$(cd "$top" && tools/build-version.sh date)
export SOURCE_DATE_EPOCH TOLVANE_BUILD_VERSION=$version

# No compiler cache: every object is compiled in the copy.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
(cd "$copy" && cmake --preset win32 >/dev/null && cmake --preset native-release >/dev/null &&
  "$copy/tools/release.sh" --reuse-build >/dev/null) || {
  echo "check-reproducible: the second build failed"
  exit 1
}

failed=0
for file in win32/tolvane.osm win32/tolvane.osm.debug win32/sim/tolvane-sim.exe native-release/sim/tolvane-sim \
  release/$name-win32.zip release/$name-win32-debug.zip release/$name-linux-x86_64.tar.gz release/SHA256SUMS; do
  if cmp "$top/build/$file" "$copy/build/$file"; then
    echo "ok: build/$file is the same in both builds ($(stat -c %s "$top/build/$file") bytes)"
  else
    echo "FAIL: build/$file differs between the two builds"
    failed=$((failed + 1))
  fi
done
echo "$failed differ"
[ "$failed" -eq 0 ]
