#!/usr/bin/env bash
# Checks the shipped file itself: a PE32 i386 DLL that exports exactly the two
# names of the module entry and imports nothing but system DLLs, stripped of
# its debug information, which lies beside it in tolvane.osm.debug, named by
# the file's debug link with a matching checksum.
# Usage: check-artifact.sh path/to/tolvane.osm
set -uo pipefail

if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 path/to/tolvane.osm" >&2
  exit 2
fi
artifact=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
objcopy=${OBJCOPY:-i686-w64-mingw32-objcopy}
. "$(dirname "$0")/check_values.sh"

# The checks only read the file: the release packs it as it was built.
digest_before=$(sha256sum <"$artifact")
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

sections=$("$objdump" -h "$artifact" | awk '$1 ~ /^[0-9]+$/ {print $2}')
check "no debug sections" "" "$(grep '^\.debug' <<<"$sections")"
check "a debug link section" ".gnu_debuglink" "$(grep -x '\.gnu_debuglink' <<<"$sections")"

# The link is the file name, NUL padded to 4 bytes, then the file's CRC-32
# (the one gzip uses) in little-endian order.
# objcopy given no output file rewrites its input, stamped with the time of
# day: the copy it writes goes to a scratch file instead.
link=$(mktemp)
scratch=$(mktemp)
trap 'rm -f "$link" "$scratch"' EXIT
"$objcopy" --dump-section .gnu_debuglink="$link" "$artifact" "$scratch" 2>/dev/null || : >"$link"
link_size=$(stat -c %s "$link")
debug_name=$([ "$link_size" -gt 4 ] && head -c "$((link_size - 4))" "$link" | tr -d '\0')
check "the debug link names tolvane.osm.debug" "$(basename "$artifact").debug" "$debug_name"
debug_file=$(dirname "$artifact")/$debug_name
if [ -n "$debug_name" ] && [ -f "$debug_file" ]; then
  linked_crc=$(tail -c 4 "$link" | od -An -tx4 | tr -d ' ')
  actual_crc=$(gzip -c "$debug_file" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')
  check "the debug link's checksum is the debug file's" "$actual_crc" "$linked_crc"
  check "the debug file holds the debug information" ".debug_info" \
    "$("$objdump" -h "$debug_file" | awk '$2 == ".debug_info" {print $2}')"
else
  check "the debug file lies beside the module" "$debug_file" "(missing)"
fi

check "the checks left the file as it was" "$digest_before" "$(sha256sum <"$artifact")"

check_summary
