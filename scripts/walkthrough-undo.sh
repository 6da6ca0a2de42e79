#!/usr/bin/env bash
# Undo, redo and the clipboard as a new user meets them, scripted: starts the
# designer on a virtual display, then New, three buttons inserted, the third
# moved, Undo three times (Ctrl+Z), Redo once (tool bar), two buttons
# selected and copied (tool bar), pasted twice, and pasted into a second
# document page. A screenshot after each step lands in the folder given
# (default /tmp/korvex-walkthrough-undo); look at them. The designer keeps
# its recovery files in a folder of its own under that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
default_out=/tmp/korvex-walkthrough-undo
default_display=78
# The designer keeps its recovery files under the screenshot folder.
export KORVEX_RECOVERY_DIR="$(realpath -m "${1:-$default_out}")/recovery"
# shellcheck source=scripts/walkthrough-common.sh
source scripts/walkthrough-common.sh "$@"
click() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.4; }
drag() {
  xdotool mousemove $(at "$1" "$2"); sleep 0.3; xdotool mousedown 1; sleep 0.3
  for s in 1 2 3 4; do
    xdotool mousemove $(at $(($1 + ($3 - $1) * s / 4)) $(($2 + ($4 - $2) * s / 4))); sleep 0.2
  done
  xdotool mouseup 1
}
# Tool bar buttons.
new=(28 57) copy=(146 56) paste=(194 56) redo=(273 56)

click "${new[@]}"
for y in 252 312 372; do click $button_x 78; click 371 $y; done
shot 1-three-buttons
drag 408 384 508 384; shot 2-third-moved
for i in 1 2 3; do xdotool key ctrl+z; sleep 0.4; done; shot 3-undone-three-times
click "${redo[@]}"; shot 4-redone-once
click 400 262                                   # Button1
xdotool keydown shift; click 400 322; xdotool keyup shift   # and Button2
shot 5-two-selected
click "${copy[@]}"; click "${paste[@]}"; shot 6-pasted-once
click "${paste[@]}"; shot 7-pasted-twice
click "${new[@]}"; click "${paste[@]}"; shot 8-pasted-into-second-page
echo "screenshots in $out"
