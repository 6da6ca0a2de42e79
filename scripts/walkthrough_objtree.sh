#!/usr/bin/env bash
# The object tree as a new user meets it: opens a form with panels and a
# status bar, expands the tree, selects a button in the tree (it is
# selected on the form), drags it onto a panel's node (it moves into the
# panel on the form), reorders the status bar's panels by dragging one
# onto the other, then Edit > Undo. A screenshot after each step lands in
# the folder given (default /tmp/korvex-walkthrough-objtree); look at them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-/tmp/korvex-walkthrough-objtree}")
mkdir -p "$out"
export DISPLAY=:${KORVEX_WALK_DISPLAY:-77}
Xvfb "$DISPLAY" -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $designer $xvfb 2>/dev/null || true' EXIT
sleep 2
build/app/korvex-designer tests/fixtures/objtree/panels.dfm >"$out/designer.log" 2>&1 &
designer=$!
sleep 6
read -r wx wy < <(xdotool search --sync --name "Korvex Form Designer Pro" getwindowgeometry --shell |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
at() { echo $((wx + $1)) $((wy + $2)); }
shot() { sleep 0.8; import -window root "$out/$1.png"; }
drag() {  # drag from (x, y1) to (x, y2) in small steps, as a hand would
  xdotool mousemove $(at "$1" "$2"); sleep 0.3; xdotool mousedown 1; sleep 0.3
  for s in 1 2 3 4 5; do xdotool mousemove $(at "$1" $(($2 + ($3 - $2) * s / 5))); sleep 0.2; done
  xdotool mouseup 1
}
# Tree rows are 18 pixels apart from the root's row at y 166.
shot 0-start
xdotool mousemove $(at 18 166) click 1; shot 1-root-expanded         # Form1's expander
xdotool mousemove $(at 37 256) click 1; sleep 0.4                    # StatusBar1's expander
xdotool mousemove $(at 37 184) click 1; shot 2-expanded              # Panel1's expander
xdotool mousemove $(at 92 238) click 1; shot 3-button-selected       # Button1
drag 92 238 220; shot 4-button-in-panel2                             # onto Panel2
xdotool mousemove $(at 57 292) click 1; shot 5-panels-expanded       # the Panels collection
drag 130 328 310; shot 6-panels-reordered                            # "1 - Line 1" onto "0 - Ready"
xdotool mousemove $(at 53 30) click 1; sleep 0.5
xdotool mousemove $(at 90 52) click 1; shot 7-undo                   # Edit > Undo
echo "screenshots in $out"
