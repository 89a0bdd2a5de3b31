#!/usr/bin/env bash
# Writes a level's timeline page and a picture of it, as headless Chromium
# shows it 1400 px wide: by default examples/vault.toml's page, pictured in
# docs/vault-timeline.png (the one docs/levels.md shows). VIEW is what the
# page's address may choose after its "#", such as fold=prefix&open=Wing.
# Usage: tools/timeline-screenshot.sh [LEVEL.toml [PICTURE.png [HEIGHT [VIEW]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-examples/vault.toml}
picture=${2:-docs/vault-timeline.png}
height=${3:-700}
view=${4:-}
sim=build/native/sim/tolvane-sim
browser=${CHROMIUM:-chromium}

if [ ! -x "$sim" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j2 --target tolvane-sim
fi
command -v "$browser" >/dev/null || { echo "timeline-screenshot: no $browser; run tools/install-deps.sh" >&2; exit 1; }

page=build/timeline/$(basename "$level" .toml).html
mkdir -p build/timeline "$(dirname "$picture")"
picture=$(realpath "$picture")
"$sim" run "$level" --quiet --html "$page" || true  # a failing level is pictured too
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
timeout 60 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --user-data-dir="$profile" \
  --hide-scrollbars --window-size="1400,$height" --screenshot="$picture" "file://$PWD/$page${view:+#$view}" 2>/dev/null
# A palette of at most 256 colours keeps the pictures in docs/ small and
# looks the same.
if command -v pngquant >/dev/null; then
  pngquant --quality=70-95 --speed 1 --strip --force --output "$picture" "$picture"
fi
echo "timeline-screenshot: $page pictured in $picture"
