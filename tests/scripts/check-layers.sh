#!/usr/bin/env bash
# Layers point one way. The product (engine/, framework/, support/, scripts/,
# module/) never includes from the stand-in engine or the simulator; the
# engine's interfaces, the framework and the support library never include
# from the module or the scripts above them; the stand-in engine
# (memory_engine/) includes the module's three record headers and the case
# helpers but never the rest of the module, the scripts or the simulator,
# which hand it the module's entry. The simulator's stages stand in floors,
# each including only those below it:
#   text <- level <- catalog <- {lint, run} <- report <- sweep <- main.cpp
# where lint and run never include each other.
# Lists every include that breaks a rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../.."

failed=0
# Folders whose files may not include from these folders, one rule a line.
rules=(
  "engine framework support scripts module:memory_engine sim"
  "engine framework support:module scripts"
  "memory_engine:module scripts sim"
  "sim/text:sim/level sim/catalog sim/lint sim/run sim/report sim/sweep"
  "sim/level:sim/catalog sim/lint sim/run sim/report sim/sweep"
  "sim/catalog:sim/lint sim/run sim/report sim/sweep"
  "sim/lint:sim/run sim/report sim/sweep"
  "sim/run:sim/lint sim/report sim/sweep"
  "sim/report:sim/sweep"
)
# Headers a folder may include from a folder it otherwise may not.
allowed=(
  "memory_engine:framework/message.h framework/value.h framework/data_tag.h"
)
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'

sources_in() {
  tools/source-files.sh format | grep -E "^(${1// /|})/"
}

for rule in "${rules[@]}"; do
  from=${rule%%:*}
  to=${rule#*:}
  broken=$(sources_in "$from" | xargs grep -nE "${include}(${to// /|})/" || true)
  if [ -n "$broken" ]; then
    echo "check-layers: ${from// /\/, }/ must include nothing from ${to// /\/, }/; these do:"
    echo "$broken"
    failed=1
  fi
done
for rule in "${allowed[@]}"; do
  from=${rule%%:*}
  headers=${rule#*:}
  folders=$(printf '%s\n' $headers | sed 's|/[^/]*$||' | sort -u | paste -sd'|')
  broken=$(sources_in "$from" | xargs grep -nE "${include}(${folders})/" |
    grep -vE "[<\"](${headers// /|})[\">]" || true)
  if [ -n "$broken" ]; then
    echo "check-layers: ${from}/ may include from ${folders//|/\/, }/ only ${headers// /, }; these include more:"
    echo "$broken"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "check-layers: the product includes nothing from memory_engine/ or sim/;" \
  "engine/, framework/ and support/ nothing from module/ or scripts/;" \
  "memory_engine/ only the module's record headers;" \
  "sim/'s stages only those below them (text, level, catalog, lint or run, report, sweep)"
