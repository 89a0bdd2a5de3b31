#!/usr/bin/env bash
# Layers point one way: the engine's interfaces, the framework and the support
# library include nothing from the module or the scripts above them. Lists
# every include that does and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

upward=$(tools/source-files.sh format | grep -E '^(engine|framework|support)/' |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](module|scripts)/' || true)
if [ -n "$upward" ]; then
  echo "check-layers: these lower layers include the module or the scripts:"
  echo "$upward"
  exit 1
fi
echo "check-layers: engine/, framework/ and support/ include nothing from module/ or scripts/"
