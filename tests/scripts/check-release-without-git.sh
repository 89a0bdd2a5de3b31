#!/usr/bin/env bash
# The release from a source tree without git, as one unpacked from an archive
# is: a copy of the tracked files at COPY (the tree's files, build/ aside,
# when the tree is no git work tree either) is configured, built and packed
# by tools/release.sh with no date and no version given. Its archives must
# say they are no release (VERSION-dev+nogit), be dated at the changelog's
# newest release, and pass tests/scripts/check-release-zip.sh (all but the example
# levels' runs, which release_from_zip gives the programs built from the same
# sources). COPY stays, built, for
# tests/scripts/check-reproducible.sh to build again as this commit's build.
# Usage: check-release-without-git.sh COPY NATIVE_SIM
set -uo pipefail
if [ "$#" -ne 2 ]; then
  echo "usage: $0 COPY NATIVE_SIM" >&2
  exit 2
fi
copy=$(realpath -m "$1")
native=$(realpath "$2")
top=$(cd "$(dirname "$0")/../.." && pwd)
failed=0

# The tree as it is, tracked files only: what a source archive holds.
rm -rf "$copy"
mkdir -p "$copy"
if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$copy"
else
  (cd "$top" && tar --exclude=./build -cf - .) | tar -xf - -C "$copy"
fi

unset SOURCE_DATE_EPOCH TOLVANE_BUILD_VERSION
if ! (cd "$copy" && tools/release.sh --reuse-build >"$copy/release.log" 2>&1); then
  echo "FAIL: tools/release.sh in a tree without git"
  tail -20 "$copy/release.log"
  exit 1
fi
echo "ok: tools/release.sh packs the release in a tree without git"

release=$copy/build/release
tarball=$(basename "$release"/tolvane-*-linux-x86_64.tar.gz)
version=${tarball#tolvane-}
version=${version%-linux-x86_64.tar.gz}
zip=tolvane-$version-win32.zip
next=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$copy/build/win32/CMakeCache.txt")
if [[ "$version" == *-dev+nogit ]]; then
  echo "ok: the version, $version, says it is no release"
else
  echo "FAIL: the version, $version, does not say it is a build without git of $next or later"
  failed=1
fi
released=$(grep -m1 -oE '^## \[[0-9.]+\] - [0-9-]+$' "$copy/CHANGELOG.md" | sed 's/.* - //')
dated=$(TZ=UTC unzip -l "$release/$zip" README.txt | awk '$NF == "README.txt" { print $2 }')
if [ "$dated" = "$released" ]; then
  echo "ok: its entries are dated at the changelog's newest release, $released"
else
  echo "FAIL: its entries are dated $dated, not at the changelog's newest release, $released"
  failed=1
fi
for archive in "$zip" "$tarball"; do
  if "$top/tests/scripts/check-release-zip.sh" --without-examples "$release/$archive" "$version" "$native" \
    >"$copy/check.log" 2>&1; then
    echo "ok: $archive passes the release's checks ($(tail -1 "$copy/check.log"))"
  else
    echo "FAIL: $archive fails the release's checks:"
    grep -A2 '^FAIL' "$copy/check.log"
    failed=1
  fi
done
[ "$failed" -eq 0 ]
