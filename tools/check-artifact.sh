#!/usr/bin/env bash
# Checks the shipped file itself: a PE32 i386 DLL that exports exactly the two
# names of the module entry and imports nothing but system DLLs.
# Usage: check-artifact.sh path/to/tolvane.osm
set -uo pipefail

if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 path/to/tolvane.osm" >&2
  exit 2
fi
artifact=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
passed=0
failed=0

check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
    passed=$((passed + 1))
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failed=$((failed + 1))
  fi
}

headers=$("$objdump" -p "$artifact")
kind=$(file -b "$artifact")
check "file type" "PE32 executable (DLL) for Intel 80386" \
  "$(grep -o '^PE32+\? executable ([A-Za-z]*)' <<<"$kind") for $(grep -o 'Intel 80386\|x86-64' <<<"$kind")"
check "object format" "pei-i386" "$("$objdump" -f "$artifact" | sed -n 's/.*file format //p')"
check "PE optional header magic" "010b (PE32)" "$(awk '/^Magic/ {print $2, $3}' <<<"$headers")"

# The export name table lists one "[ i] name" line per exported name.
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
check "exported names" "$(printf '%s\n' ScriptModuleInit _ScriptModuleInit@20 | sort)" "$exports"
# Both names must lead to the one function.
addresses=$(sed -n '/^Export Address Table -- /,/^$/p' <<<"$headers" | awk '/Export RVA/ {print $(NF-2)}' | sort -u)
check "both names share one address" "1" "$(grep -c . <<<"$addresses")"

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort -u)
unexpected=$(grep -vxE 'kernel32\.dll|msvcrt\.dll' <<<"$imports")
check "imports only KERNEL32.dll and msvcrt.dll" "" "$unexpected"
check "import table read (KERNEL32.dll listed)" "kernel32.dll" "$(grep -x 'kernel32\.dll' <<<"$imports")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
