#!/bin/sh
# Draws docs/month-grid.png: one month of the day calendar's HTML grid (January 2025 at
# Kolkata, Sunday first) as headless Chromium shows it in a 1100 x 800 px window.
# Usage: tools/make-month-grid-png.sh [BUILD_FOLDER [OUTPUT_PNG]]
# (defaults: build, docs/month-grid.png; run from the repository's top folder after `make build`).
set -eu
build=$(cd "${1:-build}" && pwd)
output=${2:-docs/month-grid.png}
month="January 2025"
chromium=$(command -v chromium || echo /usr/bin/chromium)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The year of pages, then a copy that shows only the chosen month.
(cd "$build/run-en" && "$build/tithi" --days --place Kolkata --date 01.01.2025 --months 12 \
  --format html --output -) >"$work/year.html"
sed "s|</head>|<style>section.month{display:none}section.month[aria-label=\"$month\"]{display:block}</style></head>|" \
  "$work/year.html" >"$work/month.html"
sandbox=""
if [ "$(id -u)" = 0 ]; then sandbox=--no-sandbox; fi
"$chromium" --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" $sandbox \
  --hide-scrollbars --window-size=1100,800 --screenshot="$work/month.png" \
  "file://$work/month.html" >/dev/null 2>&1
mkdir -p "$(dirname "$output")"
cp "$work/month.png" "$output"
echo "wrote $output"
