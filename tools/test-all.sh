#!/usr/bin/env bash
# Runs every test from a clean build: the native tests under the sanitizers,
# then the artifact checks and the Win32 host suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
for preset in native win32; do
  cmake --preset "$preset" --fresh
  cmake --build --preset "$preset" --clean-first -j2
done

# Both suites run even when the first fails; ctest's own summary closes the output.
status=0
ctest --preset native || status=1
ctest --preset win32 || status=1
exit "$status"
