#!/usr/bin/env bash
# Lists the sources a check reads, one a line, as paths from the top of the
# tree: "format" (every C and C++ source, and the timeline page's script) or "tidy" (the C++ sources of the
# native build, which leaves out the Windows build's own *_win32.cpp). In a git work tree they are the tracked files; in a source
# tree without git, or on a machine without it, the same files are found in
# the tree, build folders aside.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  format) patterns=('*.h' '*.c' '*.cpp' 'sim/report/html/*.js' 'tests/sim/*.js' 'bench/*.js') ;;
  tidy)
    patterns=('engine/*.cpp' 'framework/*.cpp' 'module/*.cpp' 'support/*.cpp' 'scripts/*.cpp' 'memory_engine/*.cpp'
      'sim/*.cpp' 'bench/*.cpp' 'tests/native/*.cpp' 'tests/sim/*.cpp' 'fuzz/*.cpp')
    ;;
  *)
    echo "usage: source-files.sh format|tidy" >&2
    exit 2
    ;;
esac

list() {
  if command -v git >/dev/null 2>&1 && top=$(git rev-parse --show-toplevel 2>/dev/null) && [ "$top" -ef . ]; then
    git ls-files -- "${patterns[@]}"
    return
  fi
  # As in git's patterns, '*' in find's -path matches '/' too.
  local paths=()
  for pattern in "${patterns[@]}"; do
    paths+=(-o -path "./$pattern")
  done
  find . -type d \( -name .git -o -name build \) -prune -o -type f \( "${paths[@]:1}" \) -print |
    sed 's|^\./||' | LC_ALL=C sort
}

if [ "$1" = tidy ]; then
  list | grep -v '_win32\.cpp$'
else
  list
fi
