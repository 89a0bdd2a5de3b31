#!/usr/bin/env bash
# Prints the third-party notices that travel with the release: the Debian
# packages whose code tolvane.osm and tolvane-sim.exe statically contain, with
# each package's copyright file as Debian ships it, and the d3 packages that
# tolvane-sim.exe carries into every timeline page, with their licences.
# Usage: third-party-notices.sh VERSION
set -euo pipefail
d3=$(cd "$(dirname "$0")/.." && pwd)/third_party/d3

# package|what of it is in which file. The C++ runtime is the win32 thread
# model's, which needs no POSIX threads library.
packages=(
  "gcc-mingw-w64-i686-win32|tolvane.osm and tolvane-sim.exe: GCC's support library libgcc, with its runtime library exception"
  "g++-mingw-w64-i686-win32|tolvane.osm and tolvane-sim.exe: GCC's C++ library libstdc++, with its runtime library exception"
  "mingw-w64-i686-dev|tolvane.osm and tolvane-sim.exe: the MinGW-w64 C runtime's start-up code and support library"
  "libtomlplusplus-dev|tolvane-sim.exe: toml++, which reads the level files"
  "nlohmann-json3-dev|tolvane-sim.exe: JSON for Modern C++, which writes the JSON lines"
  "libcli11-dev|tolvane-sim.exe: CLI11, which reads the command line"
)

echo "Third-party notices for tolvane $1"
echo
echo "tolvane.osm and tolvane-sim.exe contain code of the packages listed below,"
echo "built on Debian. Each Debian package's copyright file follows in full, as"
echo "Debian ships it, then each d3 package's licence as the package ships it."
echo
for entry in "${packages[@]}"; do
  package=${entry%%|*}
  echo "- $package $(dpkg-query -W -f='${Version}' "$package")"
  echo "  in ${entry#*|}"
done
for licence in "$d3"/*/LICENSE; do
  package=$(basename "$(dirname "$licence")")
  echo "- $package $(sed -n "s/^ *\"$package\": \"\(.*\)\",\?$/\1/p" "$d3/package.json")"
  echo "  in tolvane-sim.exe and every timeline page it writes: the page's zoom and pan"
done
# Packages built from one source share one copyright file: it is given once.
declare -A given
for entry in "${packages[@]}"; do
  package=${entry%%|*}
  file=$(readlink -f "/usr/share/doc/$package/copyright")
  echo
  echo "==============================================================================="
  echo "$package: /usr/share/doc/$package/copyright"
  echo "==============================================================================="
  echo
  if [ -n "${given[$file]:-}" ]; then
    echo "The same file as ${given[$file]}'s above."
  else
    given[$file]=$package
    cat "$file"
  fi
done
for licence in "$d3"/*/LICENSE; do
  package=$(basename "$(dirname "$licence")")
  echo
  echo "==============================================================================="
  echo "$package: its LICENSE"
  echo "==============================================================================="
  echo
  cat "$licence"
done
