#!/usr/bin/env bash
# A new user's first minutes, scripted: starts the designer on a virtual
# display, then New, Button on the palette, a click on the form, dragging the
# button, sizing it by a handle, a rubber band over two buttons, then one of
# them selected alone and deleted.
# A screenshot after each step lands in the folder given (default
# /tmp/korvex-walkthrough); look at them. Needs a built tree (scripts/run.sh
# or scripts/build.sh build) and the packages scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
default_out=/tmp/korvex-walkthrough
default_display=77
# shellcheck source=scripts/walkthrough-common.sh
source scripts/walkthrough-common.sh "$@"
drag() {  # drag from (x1, y1) to (x2, y2) in small steps, as a hand would
  xdotool mousemove $(at "$1" "$2"); sleep 0.3; xdotool mousedown 1; sleep 0.3
  for s in 1 2 3 4; do
    xdotool mousemove $(at $(($1 + ($3 - $1) * s / 4)) $(($2 + ($4 - $2) * s / 4))); sleep 0.2
  done
  xdotool mouseup 1
}

shot 0-start
xdotool mousemove $(at 28 57) click 1; shot 1-new                  # File > New button
xdotool mousemove $(at $button_x 78) click 1; sleep 0.5                   # Button on the Standard page
xdotool mousemove $(at 371 252) click 1; shot 2-button-inserted     # a click on the form
drag 407 263 467 305; shot 3-button-moved
drag 504 314 544 336; shot 4-button-sized                           # bottom-right grab handle
xdotool mousemove $(at $button_x 78) click 1; sleep 0.5
xdotool mousemove $(at 310 225) click 1; shot 5-second-button
drag 280 195 570 355; shot 6-rubber-band                            # both buttons
xdotool mousemove $(at 300 380) click 1; sleep 0.3                  # empty space: nothing selected
xdotool mousemove $(at 330 235) click 1; sleep 0.3                  # the second button alone
xdotool key Delete; shot 7-deleted
echo "screenshots in $out"
