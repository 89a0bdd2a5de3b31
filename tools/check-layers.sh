#!/usr/bin/env bash
# Layers point one way. The product (engine/, framework/, support/, scripts/,
# module/) never includes from the stand-in engine or the simulator; the
# engine's interfaces, the framework and the support library never include
# from the module or the scripts above them; the stand-in engine
# (memory_engine/) includes the module's records and case helpers but never
# the module, the scripts or the simulator, which hand it the module's entry.
# Lists every include that breaks a rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

failed=0
# Folders whose files may not include from these folders, one rule a line.
rules=(
  "engine framework support scripts module:memory_engine sim"
  "engine framework support:module scripts"
  "memory_engine:module scripts sim"
)
for rule in "${rules[@]}"; do
  from=${rule%%:*}
  to=${rule#*:}
  broken=$(tools/source-files.sh format | grep -E "^(${from// /|})/" |
    xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${to// /|})/" || true)
  if [ -n "$broken" ]; then
    echo "check-layers: ${from// /\/, }/ must include nothing from ${to// /\/, }/; these do:"
    echo "$broken"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "check-layers: the product includes nothing from memory_engine/ or sim/;" \
  "engine/, framework/ and support/ nothing from module/ or scripts/;" \
  "memory_engine/ nothing from module/, scripts/ or sim/"
