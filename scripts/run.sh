#!/usr/bin/env bash
# Sets everything up, builds, and starts the designer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ -x build/app/korvex-designer ]; then
  exec build/app/korvex-designer "$@"
fi
exec build/tools/korvex-dfm/korvex-dfm --help
