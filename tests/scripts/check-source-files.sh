#!/usr/bin/env bash
# The sources the checks read without git are the ones they read with it,
# new files that git does not track yet aside. Exits 77 (skipped) outside a
# git work tree, where there is nothing to compare with.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v git >/dev/null 2>&1 || ! top=$(git rev-parse --show-toplevel 2>/dev/null) || ! [ "$top" -ef . ]; then
  echo "check-source-files: not a git work tree, nothing to compare with"
  exit 77
fi
untracked=$(mktemp)
trap 'rm -f "$untracked"' EXIT
git ls-files --others --exclude-standard >"$untracked"
for set in format tidy; do
  # A GIT_DIR that does not exist hides the repository, as on a tree without git.
  diff <(tools/source-files.sh "$set") \
    <(GIT_DIR=/nonexistent tools/source-files.sh "$set" | grep -vxF -f "$untracked")
done
echo "check-source-files: the same files with and without git"
