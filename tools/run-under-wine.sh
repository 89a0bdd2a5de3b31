#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine, itself emulated by qemu-i386 since
# the kernel here runs 64-bit programs only. The exit code is the program's.
# Usage: run-under-wine.sh [--prefix DIR] PROG.exe [ARGS...]
#   --prefix DIR  runs in the Wine prefix DIR, which the caller made and keeps
#                 (e.g. with only the drives it wants reachable); by default
#                 the run gets a fresh prefix of its own, removed afterwards
set -euo pipefail

prefix=
if [ "${1:-}" = --prefix ] && [ "$#" -ge 2 ]; then
  prefix=$(realpath "$2")
  shift 2
fi
if [ "$#" -lt 1 ]; then
  echo "usage: $0 [--prefix DIR] PROG.exe [ARGS...]" >&2
  exit 2
fi

wine_lib=/usr/lib/i386-linux-gnu/wine/i386-windows
own_prefix=0
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-wine.XXXXXX")
  own_prefix=1
fi
server_pid=

# Wine starts helper processes in sessions of their own (winedevice.exe) that
# outlive the server and would hold our output open. They are ours: they carry
# this run's unique prefix in their environment.
prefix_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$$" ] && { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && echo "$pid"
  done
  return 0
}

cleanup() {
  local pid
  if [ -n "$server_pid" ]; then
    # Asks the server to end its clients, then ends the server itself.
    timeout 20 qemu-i386 /usr/lib/wine/wineserver32 -k >/dev/null 2>&1 || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  for pid in $(prefix_processes); do
    kill -9 "$pid" 2>/dev/null || true
  done
  [ "$own_prefix" -eq 0 ] || rm -rf "$prefix"
}
trap cleanup EXIT

export WINEDEBUG=-all WINELOADERNOEXEC=1 WINEPREFIX="$prefix"
# The program may start copies of itself (tolvane-sim sweep's workers):
# /usr/lib/wine/wine-preloader, from tools/install-deps.sh, lets it.
export TOLVANE_WINE_SPAWN=1

# wineboot cannot run under emulation, so the prefix gets its system DLLs as links.
if [ ! -d "$prefix/drive_c/windows/system32" ]; then
  mkdir -p "$prefix/drive_c/windows/system32"
  ln -s "$wine_lib"/*.dll "$prefix/drive_c/windows/system32/"
fi

qemu-i386 /usr/lib/wine/wineserver32 -f -p &
server_pid=$!

# A 2 GiB + 16 MiB address space: smaller fails to map Wine's shared page,
# the full 4 GiB makes start-up probe the space for about a minute.
status=0
qemu-i386 -R 0x81000000 /usr/lib/wine/wine "$@" </dev/null || status=$?
exit "$status"
