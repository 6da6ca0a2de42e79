#!/usr/bin/env bash
# Renders every bitmap of resources/bitmaps as a contact sheet for review:
# each icon scaled x4 (nearest neighbour) on the palette's button face, with
# its name under it. Needs ImageMagick; the build does not use this.
#   resources/tools/contact_sheet.sh [OUT.png] [NAME...]
set -euo pipefail
dir="$(cd "$(dirname "$0")/../bitmaps" && pwd)"
out=${1:-/tmp/korvex_icons.png}
shift || true
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ $# -gt 0 ]; then
  files=(); for n in "$@"; do files+=("$dir/${n^^}.bmp"); done
else
  files=("$dir"/*.bmp)
fi
for f in "${files[@]}"; do
  n=$(basename "$f" .bmp)
  # the transparent colour (the bottom-left pixel) shown as the button face
  convert "$f" -fill '#d4d0c8' -opaque '#ff00ff' -filter point -resize 400% "$tmp/$n.png"
done
montage -label '%t' -font DejaVu-Sans -pointsize 10 -background '#ffffff' \
  -geometry 96x96+6+4 -tile 10x "$tmp"/*.png "$out"
echo "$out"
