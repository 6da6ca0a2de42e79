#!/usr/bin/env bash
# The README's picture: starts the designer on a virtual display with a
# form file open (default: the data-access fixture) and writes a screenshot
# of the main window to docs/screenshot.png (or the file given second).
# Needs a built tree (scripts/run.sh or scripts/build.sh build) and the
# packages scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
form=$(realpath "${1:-tests/fixtures/tools/data_access.dfm}")
out=$(realpath -m "${2:-docs/screenshot.png}")
export DISPLAY=:${KORVEX_SHOT_DISPLAY:-78}
Xvfb "$DISPLAY" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $designer $xvfb 2>/dev/null || true' EXIT
sleep 2
build/app/korvex-designer "$form" >/dev/null 2>&1 &
designer=$!
xdotool search --sync --name "Korvex Form Designer Pro" >/dev/null
sleep 4
import -window root "$out"
echo "screenshot in $out"
