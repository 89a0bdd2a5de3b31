#!/usr/bin/env bash
# Builds tolvane.osm, tolvane-sim.exe and the Linux tolvane-sim from scratch
# and packs what designers download, in build/release/:
#   tolvane-VERSION-win32.zip           the module, tolvane-sim.exe, the docs
#                                       and the examples, for Windows
#   tolvane-VERSION-win32-debug.zip     the module's debug information
#   tolvane-VERSION-linux-x86_64.tar.gz tolvane-sim (the module built in),
#                                       the same docs and examples, for Linux
#   SHA256SUMS                          the checksums of the three
# VERSION is the one the builds show (tools/build-version.sh). Two runs on one
# commit give the same bytes: entries in a fixed order, each dated at the
# commit (SOURCE_DATE_EPOCH when set; in a tree without git, the changelog's
# newest release).
# Usage: release.sh [--reuse-build] [--jobs N]
#   --reuse-build  packs what build/win32 and build/native-release hold,
#                  brought up to date (configured first if they are not),
#                  instead of configuring and building them afresh
#   --jobs N       compiles N files at once; by default
#                  CMAKE_BUILD_PARALLEL_LEVEL, else one per processor
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--reuse-build] [--jobs N]" >&2
  exit 2
}
fresh=1
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
while [ "$#" -gt 0 ]; do
  case "$1" in
    --reuse-build) fresh=0 ;;
    --jobs)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
      jobs=$2
      shift
      ;;
    *) usage ;;
  esac
  shift
done

SOURCE_DATE_EPOCH=$(tools/build-version.sh date)

[ "$fresh" -eq 0 ] || tools/install-deps.sh
build() {  # build PRESET TARGET...
  local preset=$1
  shift
  if [ "$fresh" -eq 1 ]; then
    cmake --preset "$preset" --fresh >/dev/null
    cmake --build --preset "$preset" --clean-first -j "$jobs" --target "$@"
  else
    [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  fi
}
build win32 tolvane tolvane-sim
build native-release tolvane-sim
win32=build/win32
linux=build/native-release
version_of() { sed -n 's/^TOLVANE_BUILD_VERSION:INTERNAL=//p' "$1/CMakeCache.txt"; }
version=$(version_of "$win32")
if [ "$(version_of "$linux")" != "$version" ]; then
  echo "release: $win32 is $version but $linux $(version_of "$linux"); run $0 without --reuse-build" >&2
  exit 1
fi
name=tolvane-$version-win32
linux_name=tolvane-$version-linux-x86_64
out=build/release
stage=$out/stage
linux_stage=$out/linux/$linux_name
rm -rf "$out"
mkdir -p "$stage/examples" "$linux_stage/examples"

crlf() { sed 's/\r*$/\r/' "$@"; }

# readme PLATFORM: packaging/README.txt for one archive; lines marked
# "win32|" or "linux|" are only that platform's, and the Linux one names
# ./tolvane-sim and paths with '/'.
readme() {
  sed -e "s/^$1|//" -e '/^[a-z0-9]*|/d' -e "s/@VERSION@/$version/g" packaging/README.txt |
    if [ "$1" = linux ]; then
      sed -e 's#^  tolvane-sim\.exe #  ./tolvane-sim #; s#"tolvane-sim\.exe #"./tolvane-sim #; s#tolvane-sim\.exe#tolvane-sim#g' \
        -e 's#\\#/#g'
    else
      crlf
    fi
}

cp "$win32/tolvane.osm" "$win32/sim/tolvane-sim.exe" "$stage/"
readme win32 >"$stage/README.txt"
crlf CHANGELOG.md >"$stage/CHANGELOG.txt"
for level in examples/*.toml; do
  crlf "$level" >"$stage/$level"
done
tools/render-docs.sh "$stage/docs" docs/*.md docs/*.png sim/report/trace_lines.json
tools/third-party-notices.sh "$version" win32 >"$stage/THIRD-PARTY-NOTICES.txt"

strip -o "$linux_stage/tolvane-sim" "$linux/sim/tolvane-sim"
readme linux >"$linux_stage/README.txt"
cp CHANGELOG.md "$linux_stage/CHANGELOG.txt"
cp examples/*.toml "$linux_stage/examples/"
cp -r "$stage/docs" "$linux_stage/"
tools/third-party-notices.sh "$version" linux >"$linux_stage/THIRD-PARTY-NOTICES.txt"

# checksums FOLDER: SHA256SUMS of every file of the folder, by name.
checksums() {
  (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) >"$out/SHA256SUMS"
  mv "$out/SHA256SUMS" "$1/"
}
checksums "$stage"
checksums "$linux_stage"

# Every file and folder with the same mode whatever the umask (programs
# executable), dated at the commit.
normalise() {
  find "$1" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  [ ! -f "$1/tolvane-sim" ] || chmod 755 "$1/tolvane-sim"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
# zip ARCHIVE FOLDER: every file of the folder, by name, no extra fields.
pack() {
  normalise "$2"
  (cd "$2" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$1" -@)
}
pack "$PWD/$out/$name.zip" "$stage"
mkdir -p "$out/debug"
cp "$win32/tolvane.osm.debug" "$out/debug/"
pack "$PWD/$out/$name-debug.zip" "$out/debug"
# The tarball: one folder, its entries by name, owned by root, no gzip time.
normalise "$linux_stage"
(cd "$out/linux" && find "$linux_name" -print0 | LC_ALL=C sort -z |
  tar --null --no-recursion -T - --owner=0 --group=0 --numeric-owner --format=gnu -cf -) | gzip -9 -n \
  >"$out/$linux_name.tar.gz"
rm -rf "$stage" "$out/debug" "$out/linux"
(cd "$out" && sha256sum "$name.zip" "$name-debug.zip" "$linux_name.tar.gz" >SHA256SUMS)

for archive in "$name.zip" "$name-debug.zip"; do
  echo "release: $out/$archive"
  unzip -l "$out/$archive" | sed 's/^/  /'
done
echo "release: $out/$linux_name.tar.gz"
tar -tvzf "$out/$linux_name.tar.gz" | sed 's/^/  /'
echo "release: $out/SHA256SUMS"
sed 's/^/  /' "$out/SHA256SUMS"
