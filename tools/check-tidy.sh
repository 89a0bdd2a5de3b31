#!/usr/bin/env bash
# Runs clang-tidy with the repository's checks over the native build's sources;
# any finding fails. The argument is the native build folder (compile commands);
# sources of the Windows build only are not in it.
set -euo pipefail
build=$(realpath "${1:?usage: check-tidy.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
git ls-files 'framework/*.cpp' 'module/*.cpp' 'support/*.cpp' 'scripts/*.cpp' 'memory_engine/*.cpp' \
  'sim/*.cpp' 'bench/*.cpp' 'tests/native/*.cpp' 'tests/sim/*.cpp' ':!:*_win32.cpp' | xargs -P2 -n4 clang-tidy -p "$build" --quiet --warnings-as-errors='*'
echo "check-tidy: no findings"
