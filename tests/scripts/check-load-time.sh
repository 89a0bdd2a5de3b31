#!/usr/bin/env bash
# The module does no work of its own when the library loads or unloads, but
# for its one module object, which has a virtual destructor and is destroyed
# at unload (an empty destructor, registered at load). Every other static
# must be constant-initialised and trivially destructible. Fails for an
# object file of the module with a load-time initialiser (.ctors or
# .init_array, a _GLOBAL__sub_I_ function) or an exit-time destructor (an
# atexit or __cxa_atexit call, .dtors or .fini_array), naming what it found.
# Usage: check-load-time.sh OBJECT...   (NM and OBJDUMP name the tools)
set -uo pipefail
nm=${NM:-nm}
objdump=${OBJDUMP:-objdump}
# The module object's own registration, in the file that defines it.
module_object_file=script_module.cpp
module_object_init=_GLOBAL__sub_I_g_ScriptModule
if [ "$#" -eq 0 ]; then
  echo "check-load-time: no object file given"
  exit 1
fi
# One run of each tool for all the files: "FILE what" lines.
if ! symbols=$("$nm" -A "$@"); then
  echo "check-load-time: cannot read the object files"
  exit 1
fi
sections=$("$objdump" -h "$@") || exit 1
findings=$( (
  grep -oE '^[^:]+:.*_GLOBAL__sub_[ID]_[^ ]*' <<<"$symbols" | sed -E 's/^([^:]+):.* ([^ ]+)$/\1 initialiser \2/'
  grep -E ' U _*(atexit|cxa_atexit|_cxa_atexit|onexit)$' <<<"$symbols" |
    sed -E 's/^([^:]+):.* ([^ ]+)$/\1 exit-time call \2/'
  awk '/file format/ { file = $1; sub(/:$/, "", file) }
       $2 ~ /^\.(ctors|dtors|init_array|fini_array)/ { print file " section " $2 }' <<<"$sections"
) | sort -u)
failures=0
for object in "$@"; do
  found=$(grep -F "$object " <<<"$findings" | cut -d' ' -f2-)
  if [ -z "$found" ]; then
    continue
  fi
  name=$(basename "$object")
  if [ "${name%.o*}" = "$module_object_file" ] &&
    [ "$(grep -c '^initialiser ' <<<"$found")" -eq 1 ] &&
    grep -q "^initialiser _*$module_object_init\$" <<<"$found"; then
    continue
  fi
  echo "check-load-time: $object does work at load or unload; make its statics constant-initialised and trivially destructible:"
  sed 's/^/  /' <<<"$found"
  failures=$((failures + 1))
done
if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "check-load-time: $# object files do nothing at load or unload but for the module object"
