#!/usr/bin/env bash
# Refreshes third_party/d3/: installs the exact versions that
# third_party/d3/package.json pins, with npm, in a scratch folder, and copies
# each package's minified browser build and its licence beside it. The
# build reads only the copies, so neither the build nor CI needs npm.
# Usage: tools/vendor-d3.sh
set -euo pipefail
cd "$(dirname "$0")/../third_party/d3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp package.json "$scratch/"
(cd "$scratch" && npm install --no-audit --no-fund --ignore-scripts --no-package-lock >/dev/null)
for package in $(node -p 'Object.keys(require("./package.json").dependencies).join(" ")'); do
  installed=$(node -p "require('$scratch/node_modules/$package/package.json').version")
  pinned=$(node -p "require('./package.json').dependencies['$package']")
  if [ "$installed" != "$pinned" ]; then
    echo "vendor-d3: npm installed $package $installed, not the pinned $pinned" >&2
    exit 1
  fi
  mkdir -p "$package"
  cp "$scratch/node_modules/$package/dist/$package.min.js" "$scratch/node_modules/$package/LICENSE" "$package/"
  echo "vendor-d3: $package $installed"
done
