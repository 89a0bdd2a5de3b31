#!/usr/bin/env bash
# Runs clang-tidy with the repository's checks over the native build's sources;
# any finding fails. The argument is the native build folder (compile commands);
# sources of the Windows build only are not in it.
set -euo pipefail
build=$(realpath "${1:?usage: check-tidy.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
tools/source-files.sh tidy | xargs -P2 -n4 clang-tidy -p "$build" --quiet --warnings-as-errors='*'
echo "check-tidy: no findings"
