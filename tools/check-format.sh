#!/usr/bin/env bash
# Fails when any C or C++ source, or the timeline page's script, differs from
# what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/source-files.sh format | xargs clang-format --dry-run --Werror
echo "check-format: every source is formatted"
