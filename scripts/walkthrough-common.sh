# Sourced by the walk-through scripts: the screenshot folder ($1 or the
# default the script sets in $default_out), a virtual display with the
# designer started on it, the main window's position and width (wx, wy, ww),
# where the palette's Button sits (button_x), and the helpers `at x y`
# (window to screen coordinates) and `shot name` (a screenshot).
out=$(realpath -m "${1:-$default_out}")
mkdir -p "$out"
export DISPLAY=:${KORVEX_WALK_DISPLAY:-$default_display}
Xvfb "$DISPLAY" -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $designer $xvfb 2>/dev/null || true' EXIT
sleep 2
build/app/korvex-designer >"$out/designer.log" 2>&1 &
designer=$!
sleep 5

# Positions are relative to the main window's top-left corner.
read -r wx wy ww < <(xdotool search --sync --name "Korvex Form Designer Pro" getwindowgeometry --shell |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
# The palette is aligned to the window's right edge; its Button sits this far from it.
button_x=$((ww - 268))
at() { echo $((wx + $1)) $((wy + $2)); }
shot() { sleep 0.8; import -window root "$out/$1.png"; }
