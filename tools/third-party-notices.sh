#!/usr/bin/env bash
# Prints the third-party notices that travel with the release: the Debian
# packages whose code tolvane.osm and tolvane-sim.exe statically contain, and
# each package's copyright file as Debian ships it.
# Usage: third-party-notices.sh VERSION
set -euo pipefail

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
echo "built on Debian. Each package's copyright file follows in full, as Debian"
echo "ships it."
echo
for entry in "${packages[@]}"; do
  package=${entry%%|*}
  echo "- $package $(dpkg-query -W -f='${Version}' "$package")"
  echo "  in ${entry#*|}"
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
