#!/usr/bin/env bash
# Sets everything up, builds, and starts the designer.
set -euo pipefail
# Form files to open, named relative to where the command was given.
files=()
for f in "$@"; do files+=("$(realpath -m -- "$f")"); done
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/app/korvex-designer "${files[@]}"
