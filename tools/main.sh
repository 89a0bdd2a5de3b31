#!/usr/bin/env bash
# Builds tolvane.osm and tolvane-sim.exe, then runs the vault example level
# against the real DLL under Wine, the way the game would load it, prints
# what the scripts did and writes the run's timeline page, build/vault.html.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2 --target tolvane tolvane-sim
echo
echo "== examples/vault.toml, run through build/win32/tolvane.osm =="
tools/run-under-wine.sh build/win32/sim/tolvane-sim.exe --module build/win32/tolvane.osm run examples/vault.toml \
  --html build/vault.html
echo
echo "== the timeline page of this run: $PWD/build/vault.html (open it in a browser) =="
