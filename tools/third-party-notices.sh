#!/usr/bin/env bash
# Prints the third-party notices that travel with a release archive: the
# Debian packages whose code its programs statically contain, with each
# package's copyright file as Debian ships it, and the d3 packages that
# tolvane-sim carries into every timeline page, with their licences.
# Usage: third-party-notices.sh VERSION win32|linux
set -euo pipefail
d3=$(cd "$(dirname "$0")/.." && pwd)/third_party/d3

# package|what of it is in which file. The Windows C++ runtime is the win32
# thread model's, which needs no POSIX threads library; the Linux tolvane-sim
# links the system's C and C++ libraries, which it does not contain.
case "${2:-}" in
  win32)
    programs="tolvane.osm and tolvane-sim.exe"
    contain="$programs contain"
    sim=tolvane-sim.exe
    packages=(
      "gcc-mingw-w64-i686-win32|$programs: GCC's support library libgcc, with its runtime library exception"
      "g++-mingw-w64-i686-win32|$programs: GCC's C++ library libstdc++, with its runtime library exception"
      "mingw-w64-i686-dev|$programs: the MinGW-w64 C runtime's start-up code and support library"
    )
    ;;
  linux)
    contain="tolvane-sim contains"
    sim=tolvane-sim
    packages=()
    ;;
  *)
    echo "usage: $0 VERSION win32|linux" >&2
    exit 2
    ;;
esac
packages+=(
  "libtomlplusplus-dev|$sim: toml++, which reads the level files"
  "nlohmann-json3-dev|$sim: JSON for Modern C++, which writes the JSON lines"
  "libcli11-dev|$sim: CLI11, which reads the command line"
)

echo "Third-party notices for tolvane $1"
echo
echo "$contain code of the packages listed below,"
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
  echo "  in $sim and every timeline page it writes: the page's zoom and pan"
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
