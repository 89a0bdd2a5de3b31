#!/usr/bin/env bash
# Builds tolvane.osm and tolvane-sim.exe from scratch and packs the release a
# Windows designer downloads: build/release/tolvane-VERSION-win32.zip, and the
# module's debug information in tolvane-VERSION-win32-debug.zip. Two runs on
# one commit give the same bytes: entries in a fixed order, each dated at the
# commit (or at SOURCE_DATE_EPOCH when set).
# Usage: release.sh [--reuse-build]
#   --reuse-build  packs what build/win32 holds, brought up to date, instead
#                  of configuring and building it afresh
set -euo pipefail
cd "$(dirname "$0")/.."

fresh=1
case "${1:-}" in
  "") ;;
  --reuse-build) fresh=0 ;;
  *)
    echo "usage: $0 [--reuse-build]" >&2
    exit 2
    ;;
esac

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
    echo "release: not a git work tree; give the entries' date as SOURCE_DATE_EPOCH (seconds since 1970)" >&2
    exit 2
  fi
fi

if [ "$fresh" -eq 1 ]; then
  tools/install-deps.sh
  cmake --preset win32 --fresh >/dev/null
  cmake --build --preset win32 --clean-first -j2 --target tolvane tolvane-sim
else
  cmake --build --preset win32 -j2 --target tolvane tolvane-sim
fi
build=build/win32
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tolvane-$version-win32
out=build/release
stage=$out/stage
rm -rf "$out"
mkdir -p "$stage/examples"

crlf() { sed 's/\r*$/\r/' "$@"; }

cp "$build/tolvane.osm" "$build/sim/tolvane-sim.exe" "$stage/"
sed "s/@VERSION@/$version/g" packaging/README.txt | crlf >"$stage/README.txt"
crlf CHANGELOG.md >"$stage/CHANGELOG.txt"
for level in examples/*.toml; do
  crlf "$level" >"$stage/$level"
done
tools/render-docs.sh "$stage/docs" docs/*.md docs/*.png sim/report/trace_lines.json
tools/third-party-notices.sh "$version" >"$stage/THIRD-PARTY-NOTICES.txt"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) >"$out/SHA256SUMS"
mv "$out/SHA256SUMS" "$stage/"

# zip <archive> <folder>: every file of the folder, by name, dated at the
# commit, with the same modes whatever the umask, no extra fields.
pack() {
  find "$2" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  find "$2" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$2" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$1" -@)
}
pack "$PWD/$out/$name.zip" "$stage"
mkdir -p "$out/debug"
cp "$build/tolvane.osm.debug" "$out/debug/"
pack "$PWD/$out/$name-debug.zip" "$out/debug"
rm -rf "$stage" "$out/debug"

echo "release: $out/$name.zip"
unzip -l "$out/$name.zip" | sed 's/^/  /'
echo "release: $out/$name-debug.zip"
unzip -l "$out/$name-debug.zip" | sed 's/^/  /'
