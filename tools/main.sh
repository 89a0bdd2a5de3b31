#!/usr/bin/env bash
# Builds tolvane.osm and shows what the engine sees when it loads it: the
# module name and the class table, read by the Win32 host under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset win32
cmake --build --preset win32 -j2
tools/run-under-wine.sh build/win32/tests/win32/tolvane_host.exe --list build/win32/tolvane.osm
