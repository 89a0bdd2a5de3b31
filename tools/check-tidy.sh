#!/usr/bin/env bash
# Runs clang-tidy with the repository's checks over the native build's sources;
# any finding fails. The argument is the native build folder (compile commands).
set -euo pipefail
build=$(realpath "${1:?usage: check-tidy.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
git ls-files 'framework/*.cpp' 'module/*.cpp' 'support/*.cpp' 'scripts/*.cpp' 'memory_engine/*.cpp' \
  'sim/*.cpp' 'tests/native/*.cpp' 'tests/sim/*.cpp' | xargs -P2 -n4 clang-tidy -p "$build" --quiet --warnings-as-errors='*'
echo "check-tidy: no findings"
