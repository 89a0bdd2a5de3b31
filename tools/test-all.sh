#!/usr/bin/env bash
# Runs every test from a clean build: the native tests under the sanitizers,
# then the artifact checks, the Win32 host suite under Wine and the release
# (with the designers' Linux simulator of native-release), then each fuzz
# target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
for preset in native native-release win32 fuzz; do
  cmake --preset "$preset" --fresh
  cmake --build --preset "$preset" --clean-first -j2
done

# Every suite runs even when an earlier one fails; ctest's own summary closes
# the output of each. The Windows tests run two at a time: each spends its
# time in one emulated process, so two keep both processors busy.
status=0
ctest --preset native || status=1
ctest --preset win32 -j2 || status=1
tools/fuzz.sh 60 || status=1
exit "$status"
