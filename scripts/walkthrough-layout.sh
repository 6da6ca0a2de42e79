#!/usr/bin/env bash
# The layout commands as a new user tries them, scripted: starts the designer
# on a virtual display, then Ctrl+N, three buttons inserted untidily, all three
# selected with a rubber band, Alt+D > Align... (left sides, space equally),
# one button widened by keys and Size... (grow to largest), Show Tab Order with
# the badges renumbered by clicks, Lock Controls, and a hint on a tool button.
# A screenshot after each step lands in the folder given (default
# /tmp/korvex-walkthrough-layout); look at them. Needs a built tree and the
# packages scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
default_out=/tmp/korvex-walkthrough-layout
default_display=78
# shellcheck source=scripts/walkthrough-common.sh
source scripts/walkthrough-common.sh "$@"
band() {  # a rubber band over the three buttons
  xdotool mousemove $(at 285 190); sleep 0.2; xdotool mousedown 1
  for s in 1 2 3 4; do xdotool mousemove $(at $((285 + 36 * s)) $((190 + 41 * s))); sleep 0.15; done
  xdotool mouseup 1; sleep 0.5
}

xdotool key ctrl+n; sleep 1
for p in "300 200" "340 255" "310 320"; do
  xdotool mousemove $(at $button_x 78) click 1; sleep 0.5
  xdotool mousemove $(at $p) click 1; sleep 0.7
done
shot 1-untidy
band
xdotool key alt+d; sleep 0.6; shot 2-design-menu
xdotool mousemove $(at 122 117) click 1; sleep 1.2; shot 3-alignment-dialog
xdotool mousemove $(at 545 412) click 1; sleep 0.3              # Left sides
xdotool mousemove $(at 720 477) click 1; sleep 0.3              # Space equally (vertical)
xdotool mousemove $(at 751 542) click 1; shot 4-aligned
xdotool mousemove $(at 500 370) click 1; sleep 0.3              # empty space
xdotool mousemove $(at 336 271) click 1; sleep 0.3              # Button2 alone
for _ in $(seq 1 25); do xdotool key shift+Right; done
band; shot 5-one-wider
xdotool key alt+d; sleep 0.5; xdotool mousemove $(at 120 139) click 1; sleep 1.2
xdotool mousemove $(at 545 457) click 1; sleep 0.3              # Grow to largest
shot 6-size-dialog
xdotool mousemove $(at 751 521) click 1; shot 7-same-width
xdotool mousemove $(at 500 370) click 1; sleep 0.4
xdotool key alt+d; sleep 0.5; xdotool mousemove $(at 150 227) click 1; shot 8-tab-order-badges
for p in "360 337" "360 216" "360 277"; do xdotool mousemove $(at $p) click 1; sleep 0.5; done
shot 9-renumbered
xdotool key Escape; sleep 0.4
xdotool mousemove $(at 360 216) click 1; sleep 0.4
xdotool mousemove $(at 305 56) click 1; sleep 0.6                # Lock Controls
xdotool key alt+d; shot 10-locked
xdotool key Escape; xdotool mousemove $(at 120 85); sleep 0.3; xdotool mousemove $(at 124 86); sleep 2
shot 11-tool-button-hint
xdotool key F10; shot 12-f10-menu
xdotool key Escape
echo "screenshots in $out"
